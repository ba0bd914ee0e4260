// Prints the list of the machine's globals (machine_globals.h), one a line:
// the library, the name and whether the snapshot takes it (STATE) or leaves
// it (LEFT, with the reason). Read by the test globals_check.
#include <cstdio>

#include "harness/machine_globals.h"

#define PRINT_STATE(library, name) std::printf("%s %s STATE\n", #library, #name);
#define PRINT_LEFT(library, symbol, why) std::printf("%s %s LEFT %s\n", #library, #symbol, why);

int main() {
    MACHINE_GLOBALS(PRINT_STATE, PRINT_LEFT)
    return 0;
}
