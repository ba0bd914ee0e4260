// The loading side of the scripts layer: script files and the main layout of
// the engine's memory, script loading with the RLE unpacker, the script
// registry and unloading, the object table and object records, the sprite-node
// pool set-up and the fatal error trap. Addresses of the routines and of the
// cells they own in the program image, the layouts of the records they build,
// and the routines themselves.
#pragma once
#include <cstdint>

// ---- Routine entry PCs -------------------------------------------------------
constexpr uint32_t kResLoadMain = 0x46CAC;
constexpr uint32_t kResLayoutMain = 0x46CC4;
constexpr uint32_t kResLayoutMainById = 0x46CD8;     // second entry: a main file met by id
constexpr uint32_t kResLayoutFull = 0x46DCE;         // the layout's exit with error 11
constexpr uint32_t kResInitSpritePool = 0x46DD6;
constexpr uint32_t kResLoadScript = 0x46E64;
constexpr uint32_t kResUnpack = 0x46F28;
constexpr uint32_t kResFixTextMarkerPc = 0x46F9A;    // where the unpacker applies the text fix
constexpr uint32_t kResUnpackGetByte = 0x46FA0;
constexpr uint32_t kResUnpackPutByte = 0x46FC2;
constexpr uint32_t kResUnloadScript = 0x46FE6;
constexpr uint32_t kResUnloadChainStart = 0x46C5C, kResUnloadChainStartEnd = 0x46C6C;  // the start of the unload's walk of a view's chain, out of line
constexpr uint32_t kResFindScript = 0x47198;
constexpr uint32_t kResInitObjectTable = 0x471DE;
constexpr uint32_t kResRegisterScript = 0x4721A;
constexpr uint32_t kResNewObject = 0x472E2;
constexpr uint32_t kResCreateObject = 0x47318;
constexpr uint32_t kResNewObjectTableFull = 0x473EC;  // res_new_object's stop, behind res_create_object
constexpr uint32_t kResKillObject = 0x473F8;
constexpr uint32_t kResFatalError = 0x47848;
constexpr uint32_t kResFatalDividePc = 0x4784E;      // the dividing instruction, the stacked PC

// ---- Cells in the data area ---------------------------------------------------
constexpr uint32_t kUnpackStep = 0x47C5C;            // word: 1, or 8 for eight columns
constexpr uint32_t kResourceFlags = 0x47C5E;     // byte: file_flags of the last file loaded
constexpr uint32_t kScriptRegistry = 0x47C6E;
constexpr uint32_t kScriptMemoryStart = 0x47C72;
constexpr uint32_t kScriptMemoryEnd = 0x47C76;
constexpr uint32_t kMaxScripts = 0x47C7A;            // word
constexpr uint32_t kScriptCount = 0x47C7C;           // word
constexpr uint32_t kScriptRegistryEnd = 0x47C7E;
constexpr uint32_t kObjectTable = 0x47C82;
constexpr uint32_t kObjectTableEnd = 0x47C86;
constexpr uint32_t kObjectPoolTop = 0x47C8A;
constexpr uint32_t kMaxObjects = 0x47C8E;            // word
constexpr uint32_t kObjectCount = 0x47C90;           // word
constexpr uint32_t kFreeObjectEntry = 0x47C92;       // word
constexpr uint32_t kObjectPoolLimit = 0x47C94;
constexpr uint32_t kSpriteAreaEnd = 0x47C98;
constexpr uint32_t kSpritePool = 0x47C9C;            // long: node address = this + handle (signed)
constexpr uint32_t kSpriteFreeList = 0x47CA0;        // word: handle of the first free node
constexpr uint32_t kScreenRootNode = 0x47CA2;        // word
constexpr uint32_t kDrawNode = 0x47CA4;              // word
constexpr uint32_t kCursorNode = 0x47CA6;            // word
constexpr uint32_t kCursorEnabled = 0x47CA8;         // byte
constexpr uint32_t kDisplayKind = 0x47CA9;           // byte: 0, nothing writes it
constexpr uint32_t kGlobalVars = 0x47CAA;            // long: object 0's record
constexpr uint32_t kFileHeader = 0x47FF8;            // 6 bytes: ScriptFileHeader being loaded
constexpr uint32_t kMainFileHeader = 0x47FFE;        // 16 bytes: MainFileHeader being laid out
// The cells above as offsets from work_area_start ($47C40), the base register
// of the layout.
constexpr uint32_t kLayoutBase = 0x47C40;

// ---- Record layouts ------------------------------------------------------------
// ScriptFileHeader (file offset 0) and MainFileHeader (file offset 6).
constexpr uint32_t kScriptFileHeaderSize = 6;
constexpr uint32_t kMainFileHeaderSize = 16;
constexpr uint8_t kFilePacked = 0x80;
constexpr uint8_t kFileColumns = 0x40;
// ScriptHeader fields.
constexpr uint32_t kShScriptId = 0x00, kShVersion = 0x02, kShMainEntry = 0x04, kShPostEntry = 0x06,
                   kShEventEntry = 0x0A, kShResources = 0x0E, kShStackSize = 0x12, kShVarsSize = 0x14,
                   kShEventQueueSize = 0x16;
constexpr uint32_t kScriptHeaderSize = 24;
// The smallest variable area: the object's fixed fields at +0 to +$0C.
constexpr uint16_t kMinVarsSize = 14;
// ObjectTable entries: record (long), link (word).
constexpr uint32_t kObjectEntrySize = 6;
// ObjectRecord fields, offsets from the record.
constexpr int32_t kObjPosX = 0x00, kObjPosY = 0x02, kObjPosZ = 0x04, kObjRoom = 0x06, kObjObjectTag = 0x0C;
constexpr int32_t kObjRunCountdown = -0x01, kObjRunPeriod = -0x02, kObjMirrored = -0x03, kObjMainState = -0x04,
                  kObjMainPc = -0x08, kObjStackIndex = -0x0A, kObjDivertSlot = -0x0C, kObjObjectId = -0x0E,
                  kObjScriptId = -0x10, kObjScriptHeader = -0x14, kObjCurrentView = -0x16,
                  kObjSpriteList = -0x18, kObjCollisionShape = -0x1A, kObjEventWrite = -0x1C,
                  kObjEventRead = -0x1E, kObjDirectionTable = -0x20, kObjHeaderBytes = -0x22,
                  kObjEventFlags = -0x24, kObjFlatSprites = -0x25, kObjScaleShift = -0x26,
                  kObjLevelBias = -0x27, kObjParentId = -0x28, kObjSpriteGroup = -0x2A, kObjSortKey = -0x2B,
                  kObjSnapShift = -0x2C, kObjSnapLevel = -0x2D, kObjScriptVersion = -0x2E;
constexpr uint32_t kObjFixedBytes = 46;
// SpriteNode: 36 bytes; handles are offsets from sprite_pool.
constexpr uint32_t kSpriteNodeSize = 36;
constexpr uint32_t kSpriteNodeState = 0x00, kSpriteNodeLayer = 0x01, kSpriteNodeNextInObject = 0x04,
                   kSpriteNodeNextInView = 0x06, kSpriteNodeDrawnImage = 0x08, kSpriteNodeDrawnX = 0x0C,
                   kSpriteNodeDrawnY = 0x0E, kSpriteNodeImage = 0x12, kSpriteNodeX = 0x16, kSpriteNodeY = 0x18;
constexpr uint16_t kScreenRootHandle = 0x8000, kDrawNodeHandle = 0x8024, kCursorNodeHandle = 0x8048,
                   kFirstFreeHandle = 0x806C;
constexpr uint32_t kMaxSpriteNodeCount = 1818;   // 1,821 nodes: node 1,820 ($7FF0) is the last whose handle fits
// ViewRecord fields read by the unload.
constexpr uint32_t kViewRootNode = 0x02, kViewNextView = 0x04;
// File names in the string buffer: 255 characters and the NUL at most.
constexpr uint32_t kNameLengthMax = 255;
// The unpacker's input buffer at back_plane_zero.
constexpr uint32_t kUnpackBufferBytes = 30000;

// Fatal error codes raised here.
constexpr uint16_t kErrObjectTableFull = 5;
constexpr uint16_t kErrScriptMemoryFull = 11;
constexpr uint16_t kErrObjectPoolFull = 12;
constexpr uint16_t kErrRegistryFull = 19;

// ---- Routines and cells of other layers used here -------------------------------------
constexpr uint32_t kVmNextObject = 0x41F30;          // interpreter: run the object after D5
constexpr uint32_t kStringAcc = 0x47D0E;             // interpreter: the current string buffer
constexpr uint32_t kPalRequestUpload = 0x44DB8;      // drawing: upload the palette next frame
constexpr uint32_t kOpRemoveAllSprites = 0x432CA;    // scene: release the nodes of the object at A6
constexpr uint32_t kViewList = 0x47CCC;              // scene: offset of the first active view
// The file layer and the conversion after load: game/scripts/files.h.

// ---- The translated routines -------------------------------------------------------
void res_load_main();
void res_layout_main();        // both entries
void res_init_sprite_pool();
void res_load_script();
void res_unpack();
void res_unpack_get_byte();
void res_unpack_put_byte();
void res_unload_script();
void res_unload_chain_start();
void res_find_script();
void res_init_object_table();
void res_register_script();
void res_new_object();         // falls through into res_create_object
void res_create_object();
void res_kill_object();
void res_fatal_error();

// The text correction the unpacker applies to what it unpacked: the first
// "L6:" followed by $14 inside [destination, destination + size) gets $0A.
// Not a game routine: it changes no register and takes no cycles.
void res_fix_text_marker(uint32_t destination, uint32_t size);

// Result of res_load_script (and of res_load_main): D0.L is -1 when the file
// was a main file and the engine's memory was laid out anew (every pointer
// into the old layout is void: objects, scripts, records, the running A3,
// A6, D4 and D5), else 0.
