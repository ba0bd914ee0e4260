// Command-line runner: resets the machine on a game folder and runs frames until
// the game stops, then prints how it ended.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "image/address_map.h"
#include "machine/dispatch.h"
#include "machine/fatal.h"

int main(int argc, char** argv) {
    std::string data = ".";
    long frames = 500;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--data")) data = argv[i + 1];
        else if (!std::strcmp(argv[i], "--frames")) frames = std::strtol(argv[i + 1], nullptr, 10);
    }
    std::string message;
    if (!image_install(&message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    char text[1024];
    if (emu_reset_machine(data.c_str(), "saves", text, sizeof text)) {
        std::fprintf(stderr, "%s\n", text);
        return 1;
    }
    long n = 0;
    while (n < frames && emu_run_frame()) ++n;
    if (emu_error_text()[0]) std::printf("The game stopped:\n\n%s\n", emu_error_text());
    else std::printf("Ran %ld frames.\n", n);
    return 0;
}
