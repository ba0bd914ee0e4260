// The program's entry: the desktop backend under the host shell.
#include <string>

#include "host/desktop/desktop.h"
#include "host/shell.h"
#include "machine/host_interface.h"

static bool install_program(std::string* message) { return image_install(message); }

int main(int argc, char** argv) {
    int code = 1;  // without a display there is nothing to show the game in
    if (desktop_install(argc, argv)) code = host_main(argc, argv, install_program);
    desktop_shutdown();
    return code;
}
