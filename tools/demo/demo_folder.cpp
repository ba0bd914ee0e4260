// demo_folder SOURCES OUT: writes the demonstration game folder.
#include <cstdio>

#include "demo_builder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: demo_folder SOURCES OUT\n");
        return 2;
    }
    std::string error;
    if (!demo::write_folder(argv[1], argv[2], &error)) {
        std::fprintf(stderr, "demo_folder: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
