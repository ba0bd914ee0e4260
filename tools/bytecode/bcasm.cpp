// bcasm IN.txt OUT [--main | --script | --code] [--listing]
// Assembles a script in the bytecode assembler's text form and writes it as a
// MAIN.CO (--main, the default when OUT is named MAIN.CO), an ordinary script
// file (--script, the default otherwise) or the bare code (--code).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "assembler.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bcasm IN.txt OUT [--main | --script | --code] [--listing]\n");
        return 2;
    }
    std::string in_name = argv[1], out_name = argv[2];
    std::string form;
    bool listing = false;
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--listing") listing = true;
        else if (a == "--main" || a == "--script" || a == "--code") form = a;
        else {
            std::fprintf(stderr, "bcasm: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (form.empty()) {
        std::string base = out_name.substr(out_name.find_last_of("/\\") + 1);
        form = (base == "MAIN.CO" || base == "main.co") ? "--main" : "--script";
    }
    std::ifstream in(in_name, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "bcasm: cannot read %s\n", in_name.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    bytecode::Program program =
        bytecode::assemble(text.str(), form == "--code" ? 0 : bytecode::kCodeOffset);
    if (listing || !program.ok()) std::cout << program.listing();
    if (!program.ok()) return 1;
    bytecode::Bytes out = form == "--main" ? bytecode::main_file(program)
                          : form == "--script" ? bytecode::script_file(program)
                                               : program.code;
    std::ofstream file(out_name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) {
        std::fprintf(stderr, "bcasm: cannot write %s\n", out_name.c_str());
        return 1;
    }
    return 0;
}
