// The OS emulation's entry points for the machine: its part of the reset, the
// handler of every PC in the OS area, and the per-frame update; and the host state
// it keeps: the memory pool, the dos file slots and the structure arena.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "machine/os_link.h"

constexpr uint32_t kOsAreaStart = kTrapAreaBase;
constexpr uint32_t kOsAreaEnd = 0xF80000;
static_assert(((kOsAreaEnd - 1) & kTrapAreaMask) == kTrapAreaBase, "the OS area is the machine's trap area");
constexpr uint32_t kExitStub = 0xF00002;
constexpr uint32_t kInitialUserStack = 0x1FFFEC;
constexpr uint32_t kInitialSupervisorStack = 0x1F0000;
constexpr uint32_t kProgramEntry = 0x040008;

// Trap stubs, one word each from $F00000.
constexpr uint32_t kReturnStub = 0xF00004;
constexpr uint32_t kExceptionStub = 0xF00006;
constexpr uint32_t kAutovectorStub1 = 0xF00008;  // levels 1-7 at $F00008-$F00014
constexpr uint32_t kServerReturnStub = 0xF00016;
constexpr uint32_t kStubsEnd = 0xF00018;

// OS structures in the OS area.
constexpr uint32_t kExterServerNode = 0xF01000;
constexpr uint32_t kMainProcess = 0xF02000;
constexpr uint32_t kArenaStart = 0xF02060;
constexpr uint32_t kArenaEnd = 0xF10000;
constexpr uint32_t kDefaultScreen = 0xF02060;
constexpr uint32_t kArgumentBuffer = 0xF021F0;

// Library bases; each library's call area is the 4 KB below its base.
constexpr uint32_t kExecBase = 0xF20000;
constexpr uint32_t kDosLibraryBase = 0xF30000;
constexpr uint32_t kGraphicsLibraryBase = 0xF40000;
constexpr uint32_t kIntuitionLibraryBase = 0xF50000;
constexpr uint32_t kKeyboardDevice = 0xF60000;  // io_Device of keyboard.device requests
constexpr uint32_t kCallAreaSize = 0x1000;

// The free pool at reset and what the reset takes from it.
constexpr uint32_t kPoolStart = 0x04B000;
constexpr uint32_t kPoolEnd = 0x1E0000;
constexpr uint32_t kDefaultScreenPlanes = 0x04B000;
constexpr uint32_t kDefaultScreenPlaneBytes = 40960;

constexpr int kOsCallCycles = 100;  // the whole cost of any entry into the OS area

// os_attach, which attaches the OS emulation to the machine, is one of the
// machine's entries for the host (machine/host_interface.h).
void os_init();
void os_trap(uint32_t address);
// The dispatcher's trap: os_trap, after bringing Paula up to time for a library call.
void os_machine_trap(uint32_t address);
void os_frame_update();

// --- Memory pool -------------------------------------------------------------

constexpr int kPoolMaxRanges = 1024;
constexpr uint32_t kMemfClear = 0x10000;
constexpr uint32_t kMemfLargest = 0x20000;
constexpr uint32_t kAvailLargestCap = 0x80000;

struct MemoryRange {
    uint32_t start;  // inclusive
    uint32_t end;    // exclusive
};

// Free emulated memory: `count` non-empty, non-touching ranges in ascending order.
struct MemoryPool {
    int32_t count;
    MemoryRange ranges[kPoolMaxRanges];
};
extern MemoryPool memory_pool;

void os_pool_reset();
// AllocMem: first fit of the size raised to a multiple of 8; 0 when nothing fits,
// for size 0, and for sizes that cannot be raised within 32 bits.
uint32_t os_alloc_mem(uint32_t size, uint32_t requirements);
void os_free_mem(uint32_t address, uint32_t size);
uint32_t os_avail_mem(uint32_t requirements);
// The emulation's own allocations: a size already a multiple of 8, always cleared.
uint32_t os_pool_take(uint32_t rounded_size);

// --- dos file layer ----------------------------------------------------------

constexpr int kDosSlots = 16;
constexpr uint32_t kFirstDosHandle = 256;

enum DosLastOp : int32_t { kDosOpNone = 0, kDosOpRead = 1, kDosOpWrite = 2 };

struct DosStream {
    FILE* file;
    int32_t in_use;
    int32_t copy_on_write;  // the game folder's file, read-only until the first Write
    int32_t last_op;        // a switch between reading and writing needs a seek first
    char name[256];         // the name as the game passed it to Open
};
extern DosStream dos_streams[kDosSlots];

// Closes every open host file and frees all slots; forgets the last failure.
void os_dos_reset();

// The last call of the game's that the dos layer could not carry out: an Open
// that found no file it may open, a Read or a Write that failed. Kept until the
// next reset, so that a stop of the game can say which file was at fault; the
// game itself never sees it.
enum DosFailureOp : int32_t {
    kDosFailNone = 0,
    kDosFailOpen,    // open an existing file
    kDosFailCreate,  // create or empty a file in the saves folder
    kDosFailRead,
    kDosFailWrite,
};
enum DosFailureCause : int32_t {
    kDosCauseNone = 0,
    kDosCauseMissing,     // in neither folder
    kDosCauseLink,        // the name meets a symbolic link, which is never followed
    kDosCauseNotFile,     // a folder or a device, not a plain file
    kDosCauseBadName,     // not a name of a file in the game's folders
    kDosCauseSystem,      // the host refused; error_number says why
    kDosCauseNoSlot,      // every file slot is in use
    kDosCauseBadHandle,   // no open file has that handle
    kDosCauseCopy,        // the game folder's file could not be copied to the saves folder
};
struct DosFailure {
    int32_t op;
    int32_t cause;
    int32_t in_saves;      // the file was the saves folder's (or would be created there)
    int32_t error_number;  // the host's errno for kDosCauseSystem and kDosCauseCopy, else 0
    int32_t folder_error;  // why the saves folder itself could not be made (the host's errno), when that
                           // kept a file from being created or copied there; else 0
    char name[256];        // the name as the game gave it
};
extern DosFailure dos_last_failure;

// The files a Read of the game's found at their end before it had all the bytes
// it asked for, the latest last (one entry a name, the oldest dropped when
// full). Such a read passes for the game, and the last piece of a packed body
// always ends so; whether the file was whole is for its reader to judge.
struct DosShortRead {
    char name[256];
    uint32_t asked, got;
};
constexpr int32_t kDosShortReads = 8;
extern DosShortRead dos_short_reads[kDosShortReads];
extern int32_t dos_short_read_count;

// The host file the game's Open of `name` would read (the saves folder's copy
// first, else the game folder's), opened for reading; nullptr when there is
// none it may open. `host_path` receives its path.
FILE* os_dos_open_for_reading(const char* name, std::string* host_path);

// --- Screens, windows and drawing --------------------------------------------

struct StructArena {
    uint32_t next;  // next free emulated address, a multiple of 8, only grows
};
extern StructArena struct_arena;
extern uint32_t current_screen;  // the Screen OpenScreen built last, 0 after reset

uint32_t os_arena_block(uint32_t size);
uint32_t os_build_screen(int32_t width, int32_t height, int32_t depth, uint32_t planes, bool contiguous);
void os_write_pixel(uint32_t rastport, int32_t x, int32_t y, uint32_t pen);
