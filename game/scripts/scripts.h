// The loading side of the scripts layer: script files and the main layout of
// the engine's memory, script loading with the RLE unpacker, the script
// registry and unloading, the object table and object records, the sprite-node
// pool set-up and the fatal error trap. Addresses of the routines and of the
// cells they own in the program image, the layouts of the records they build,
// and the routines themselves.
#pragma once
#include <cstdint>

#include "game/address_plan.h"

// ---- Routine entry PCs -------------------------------------------------------
// kSomeName and kSomeNameEnd of every routine of SCRIPTS_ROUTINES in the
// address plan, and the PCs inside them that are named here.
SCRIPTS_ROUTINES(SCRIPTS_LAYER_USING)
constexpr uint32_t kResLayoutMainById = 0x46CD8;     // second entry: a main file met by id
constexpr uint32_t kResLayoutFull = 0x46DCE;         // the layout's exit with error 11
constexpr uint32_t kResFixTextMarkerPc = 0x46F9A;    // where the unpacker applies the text fix
constexpr uint32_t kResNewObjectTableFull = 0x473EC;  // res_new_object's stop, behind res_create_object
// Inside res_unload_script: a view's chain (the view in D0), the cursor's
// slots; and res_unload_views' step to the view after the one at A0.
constexpr uint32_t kResUnloadView = 0x470F6, kResUnloadCursor = 0x47160;
constexpr uint32_t kResUnloadNextView = 0x43BE8;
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
// From the address plan: kVmNextObject (interpreter: run the object after D5),
// kVmCheckObjectList (interpreter: test that the live list ends, A0 :=
// object_table),
// kStringAcc (interpreter: the current string buffer), kPalRequestUpload
// (drawing: upload the palette next frame), kOpRemoveAllSprites (scene:
// release the nodes of the object at A6) and kViewList (scene: offset of the
// first active view).
// The file layer and the conversion after load: game/scripts/files.h.

// ---- The translated routines -------------------------------------------------------
// A function per row of SCRIPTS_ROUTINES in the address plan: res_layout_main
// has both of its entries, and res_new_object falls through into
// res_create_object.
SCRIPTS_ROUTINES(PLAN_DECLARE)

// The text correction the unpacker applies to what it unpacked: the first
// "L6:" followed by $14 inside [destination, destination + size) gets $0A.
// Not a game routine: it changes no register and takes no cycles.
void res_fix_text_marker(uint32_t destination, uint32_t size);

// Result of res_load_script (and of res_load_main): D0.L is -1 when the file
// was a main file and the engine's memory was laid out anew (every pointer
// into the old layout is void: objects, scripts, records, the running A3,
// A6, D4 and D5), else 0.
