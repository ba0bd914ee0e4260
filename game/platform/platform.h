// The game platform layer: the program's entry, start-up and shutdown, its own
// copper list and screen buffers, the vertical-blank server, palette upload, the
// OS drawing wrappers, the system-font console, the keyboard, mouse and joystick
// readers and the engine's fixed-value hooks. Addresses of the routines and of
// the cells they own in the program image, and the routines themselves.
#pragma once
#include <cstdint>

// ---- Routine entry PCs -------------------------------------------------------
constexpr uint32_t kSysProgramEntry = 0x40008;
constexpr uint32_t kOpUnused04 = 0x4000C;
constexpr uint32_t kSysStartup = 0x40010;
constexpr uint32_t kSysOpenKeyboard = 0x40384;
constexpr uint32_t kSysShutdown = 0x40442;
constexpr uint32_t kSysCloseKeyboard = 0x4054C;
constexpr uint32_t kSysStartupHook = 0x40564;
constexpr uint32_t kSysShutdownHook = 0x40566;
constexpr uint32_t kSysOpenGameScreen = 0x40568;
constexpr uint32_t kSysStartDisplay = 0x40682;
constexpr uint32_t kSysCloseGameScreen = 0x407FA;
constexpr uint32_t kSysClearScreen = 0x4082C;
constexpr uint32_t kSysWaitFrame = 0x40850;
constexpr uint32_t kSysFlipBuffers = 0x4085C;
constexpr uint32_t kSysCopyPlanes = 0x408BE;
constexpr uint32_t kSysInstallVblank = 0x409FE;
constexpr uint32_t kSysRemoveVblank = 0x40A56;
constexpr uint32_t kSysVblankServer = 0x40A94;
constexpr uint32_t kSysHookSendTriple = 0x40C86;
constexpr uint32_t kSysHookReceiveTriple = 0x40C88;
constexpr uint32_t kSysMainFileName = 0x40C8A;
// Like the other empty hooks in hooks.cpp, this is one two-byte RTS that leaves the registers as
// the caller had them.
constexpr uint32_t kSysScriptLoadedHook = 0x40C9C;
// Answers 3000 in the low word of D0. The word move leaves the upper half as it was, so callers
// may rely on the low word only.
constexpr uint32_t kSysMachineConstantLarge = 0x40F46;
constexpr uint32_t kSysMachineConstantSmall = 0x40F4C;
// The first byte read is shifted up and the second fills the space below it: 0x34 then 0x12 gives
// 0x3412 in the low word of D0.
constexpr uint32_t kSysTimeSeed = 0x40F52;
constexpr uint32_t kSysPaletteHook = 0x40F62;
constexpr uint32_t kSysSetPalette = 0x40F64;
constexpr uint32_t kSysSetColour = 0x40F80;
constexpr uint32_t kSysPlot = 0x40FE8;
constexpr uint32_t kSysDrawLine = 0x4100E;
constexpr uint32_t kSysFillRect = 0x4104A;
// Fills enter here because RectFill needs ordered corners. Points and lines enter 12 bytes further
// on, at the clamp, so a line keeps its direction.
constexpr uint32_t kSysOrderCorners = 0x41070;
constexpr uint32_t kSysSetForePen = 0x410C2;
constexpr uint32_t kSysSetBackPen = 0x410EA;
constexpr uint32_t kSysSetDrawMode = 0x41112;
constexpr uint32_t kSysWaitKey = 0x41144;
constexpr uint32_t kSysPutChar = 0x41162;
constexpr uint32_t kSysPutString = 0x4125E;
constexpr uint32_t kSysSetCursor = 0x4126C;
constexpr uint32_t kSysReadMouse = 0x412A6;
constexpr uint32_t kSysMouseCounters = 0x412DE;
constexpr uint32_t kSysReadKey = 0x41310;
constexpr uint32_t kSysReadMatrix = 0x413D4;
constexpr uint32_t kSysReadJoystick = 0x41456;
constexpr uint32_t kSysDecodeJoystick = 0x41472;   // entered by the jump from sys_read_joystick
// The routine's range starts 12 bytes before the address at which it is entered.
constexpr uint32_t kSysDecodeJoystickRange = 0x41466;

// Routines of later layers that this layer calls or jumps to.
constexpr uint32_t kVmStart = 0x41EE0;
constexpr uint32_t kSndStartup = 0x40906;
constexpr uint32_t kSndShutdown = 0x409AC;
constexpr uint32_t kSndVoiceRestart = 0x40ABC;
constexpr uint32_t kSndFrameTick = 0x4760E;

// ---- Texts and templates in the image ----------------------------------------
constexpr uint32_t kTextOpenLibFailed = 0x40302;    // "erreur openlib"
// The texts are packed with one byte between them: 35 characters from 0x40311 end just before
// 0x40335. Odd addresses like this one allow byte access only on a 68000.
constexpr uint32_t kTextLowMemory0 = 0x40311;       // "Not enough memory.Please disconnect"
constexpr uint32_t kTextLowMemory1 = 0x40335;       // "the external drive and reboot."
constexpr uint32_t kTextDosLibrary = 0x40354;
constexpr uint32_t kTextGraphicsLibrary = 0x40360;
constexpr uint32_t kTextIntuitionLibrary = 0x40371;
constexpr uint32_t kTextKeyboardDevice = 0x40421;
constexpr uint32_t kCopperTemplate = 0x4072C;       // 51 copper instructions, to $407F8
// Exclusive end: 51 instructions of 4 bytes are 0xCC bytes, and 0x4072C + 0xCC = 0x407F8.
constexpr uint32_t kCopperTemplateEnd = 0x407F8;
// Offset 0x2A is the second word of the eleventh instruction. A copper move keeps its value there,
// so a patch here leaves the register number alone.
constexpr uint32_t kCopperTemplateDiwstrt = 0x40756;
constexpr uint32_t kCopperTemplateDiwstop = 0x4075A;
constexpr uint32_t kMainFileName = 0x40C92;         // "MAIN.AO"

// ---- Cells in the data area ---------------------------------------------------
constexpr uint32_t kStartupSp = 0x47860;
constexpr uint32_t kSavedLevel3Vector = 0x47868;
// Holds the address of a table of plane pointers, not a plane. sys_put_char copies four longs from
// that table into the screen structure at 0xC0 before drawing text.
constexpr uint32_t kFrontPlanes = 0x4786C;
constexpr uint32_t kBackPlanes = 0x47870;
constexpr uint32_t kBackPlaneZero = 0x47874;
constexpr uint32_t kChipBlock = 0x4787C;
constexpr uint32_t kHeapStart = 0x47880;
constexpr uint32_t kPlaneBaseA = 0x478D6;
constexpr uint32_t kPlaneTableA = 0x478E8;
constexpr uint32_t kExtraPlane = 0x47900;
constexpr uint32_t kMaskBuffer = 0x47904;
constexpr uint32_t kMirrorBuffer = 0x4790C;
constexpr uint32_t kCopperList = 0x47918;
constexpr uint32_t kPaletteSlots = 0x4791C;
constexpr uint32_t kInitialFrontPlanes = 0x47920;
constexpr uint32_t kInitialBackPlanes = 0x47924;
constexpr uint32_t kHeapBlock = 0x47928;
constexpr uint32_t kHeapSize = 0x4792C;
constexpr uint32_t kDosBase = 0x47930;
constexpr uint32_t kGraphicsBase = 0x47934;
constexpr uint32_t kIntuitionBase = 0x47938;
constexpr uint32_t kActiveScreen = 0x4793C;
constexpr uint32_t kActiveViewport = 0x47940;
constexpr uint32_t kPalFlag = 0x47949;
// The cell holds a pointer. The drawing routines reload A1 from it for each library call, since
// the OS may change A1 during a call.
constexpr uint32_t kGameRastport = 0x4794C;
constexpr uint32_t kGameViewport = 0x47950;
constexpr uint32_t kPlaneTableB = 0x47954;
constexpr uint32_t kNewScreen = 0x47968;
constexpr uint32_t kGameWindow = 0x47988;
constexpr uint32_t kNewWindow = 0x4798C;
constexpr uint32_t kGameScreen = 0x479AA;            // the Screen field of new_window
constexpr uint32_t kKeyPort = 0x479BC;
constexpr uint32_t kKeyRequest = 0x479DC;
constexpr uint32_t kLastKey = 0x47A2C;
constexpr uint32_t kKeyQualifiers = 0x47A2D;
constexpr uint32_t kCurrentKeys = 0x47A2E;
constexpr uint32_t kPreviousKeys = 0x47A3E;
constexpr uint32_t kMouseCounters = 0x47A9E;         // then the two running sums
constexpr uint32_t kTickCount = 0x47AAC;
// In pixels, 9 to a column. The fortieth character is drawn at 351 and leaves 360 here; the next
// drawable character tests for exactly 360 and wraps first.
constexpr uint32_t kConsoleX = 0x47AAE;
// Top of the text row in pixels; characters are drawn with the baseline 6 lower. A wrap on the
// last row sets 184 and adds 8, so it stays at 192.
constexpr uint32_t kConsoleY = 0x47AB0;
// Bytes 0, 1 and 2 mirror the fore pen, back pen and draw mode, written by the three setters
// before their library calls. The mode is stored after 3 has become 4.
constexpr uint32_t kConsoleItext = 0x47AB2;
// One-byte buffer, needed because Text takes an address and a length rather than a character.
constexpr uint32_t kConsoleChar = 0x47AC6;
constexpr uint32_t kKeymap = 0x47AC8;
constexpr uint32_t kWorkAreaStart = 0x47C40;
constexpr uint32_t kWorkAreaEnd = 0x47C44;
constexpr uint32_t kMachineVariant = 0x47C5A;
constexpr uint32_t kSuperStackSave = 0x47D04;
constexpr uint32_t kVblankByte = 0x47D4D;            // cleared with the two frame counters
constexpr uint32_t kTickFrames = 0x47D4E;
constexpr uint32_t kVblankCount = 0x47D4F;

// Both names reach the same cell, so moving either address alone stops the build.
static_assert(kGameScreen == kNewWindow + 0x1E, "the window opens on the screen named in its NewWindow");

// ---- Sizes and layouts -----------------------------------------------------------
constexpr uint32_t kChipBlockSize = 8000 + 0x20 + 0x100;   // 8,288
constexpr uint32_t kPlaneBytes = 8000;                     // 320x200, 40 bytes a row
constexpr uint32_t kHeapReserve = 6000;
constexpr int32_t kHeapMinimum = 302000;
// Flag sums for the memory calls: 2 asks for chip memory, 0x10000 for clearing and 0x20000 for the
// largest block, so 0x30002 is all three.
constexpr uint32_t kMemChipClear = 0x10002;
constexpr uint32_t kMemChipLargest = 0x20002;
constexpr uint32_t kMemChipClearLargest = 0x30002;

// Library vector offsets.
namespace lvo {
// Exec offsets. They mean nothing without the matching library base: -198 is AllocMem here but
// OpenScreen in the next group.
constexpr int32_t kOldOpenLibrary = -408, kCloseLibrary = -414, kAllocMem = -198, kFreeMem = -210,
                  kAvailMem = -216, kFindTask = -294, kAddPort = -354, kOpenDevice = -444,
                  kCloseDevice = -450, kDoIO = -456, kForbid = -132, kPermit = -138, kSuperState = -150,
                  kUserState = -156;
constexpr int32_t kOpenScreen = -198, kOpenWindow = -204, kCloseScreen = -66, kCloseWindow = -72,
                  kMoveScreen = -162, kSetPointer = -270;
// Graphics offsets, called through kGraphicsBase. Text and Draw start at the RastPort's current
// position, so Move has to come first.
constexpr int32_t kText = -60, kSetRast = -234, kMove = -240, kDraw = -246, kSetRGB4 = -288,
                  kRectFill = -306, kWritePixel = -324, kSetAPen = -342, kSetBPen = -348, kSetDrMd = -354;
}  // namespace lvo

// ---- The translated routines -------------------------------------------------------
void sys_program_entry();
void op_unused_04();
void sys_startup();
void sys_open_keyboard();
void sys_shutdown();
void sys_close_keyboard();
void sys_startup_hook();
void sys_shutdown_hook();
void sys_open_game_screen();
void sys_start_display();
void sys_close_game_screen();
void sys_clear_screen();
void sys_wait_frame();
void sys_flip_buffers();
void sys_copy_planes();
void sys_install_vblank();
void sys_remove_vblank();
void sys_vblank_server();
// The hook and drawing routines take their arguments in the emulated registers and switch on
// cpu.pc, which must hold the entry or a resume address, such as 0x40FF0 in sys_plot after its
// clamp.
void sys_hook_send_triple();
void sys_hook_receive_triple();
void sys_main_file_name();
void sys_script_loaded_hook();
void sys_machine_constant_large();
void sys_machine_constant_small();
void sys_time_seed();
void sys_palette_hook();
void sys_set_palette();
void sys_set_colour();
void sys_plot();
void sys_draw_line();
void sys_fill_rect();
// Each axis is ordered by itself on signed low words, then clamped: (300,-5) and (10,250) become
// (10,0) and (300,199).
void sys_order_corners();
void sys_set_fore_pen();
void sys_set_back_pen();
void sys_set_draw_mode();
void sys_wait_key();
// Every call sets back pen 0, fore pen 1 and draw mode 1, even for codes 13 and 10, and leaves
// them set.
void sys_put_char();
// Stops at the zero byte, leaving A0 just past it and the low byte of D0 zero; neither register is
// saved.
void sys_put_string();
// Column 39 and row 24 give pixels 351 and 192. A negative column passes the limit: -1 times 9
// leaves -9 in the low word.
void sys_set_cursor();
void sys_read_mouse();
void sys_mouse_counters();
void sys_read_key();
void sys_read_matrix();
void sys_read_joystick();
void sys_decode_joystick();
