// The program's entry: the desktop backend under the host shell.
#include <string>

#include "host/desktop/desktop.h"
#include "host/shell.h"
#include "machine/host_interface.h"

static bool install_program(std::string* message) { return image_install(message); }

int main(int argc, char** argv) {
    desktop_install(argc, argv);
    int code = host_main(argc, argv, install_program);
    desktop_shutdown();
    return code;
}
