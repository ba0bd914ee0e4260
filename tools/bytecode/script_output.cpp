// Script images and files around assembled code, through the script file writer.
#include "assembler.h"

namespace bytecode {

// Callers pass kCodeOffset to assemble() as the origin, and the pad bytes of switch and
// jump_indexed follow its parity, so a header of another size must stop the build here.
static_assert(kCodeOffset == scriptfile::kScriptHeaderSize);

// Carries over only the settings of the script's own header; main_file takes the machine-wide
// limits from the same program.
scriptfile::ScriptSpec script_spec(const Program& program) {
    scriptfile::ScriptSpec spec;
    spec.script_id = program.header.script_id;
    spec.script_version = program.header.script_version;
    spec.stack_size = program.header.stack_size;
    spec.vars_size = program.header.vars_size;
    spec.event_queue_size = program.header.event_queue_size;
    spec.code = program.code;
    // Counted from the code's first byte, not the image's, hence the default of 0.
    spec.main_at = program.main_at;
    // Stays empty when the text has no .post line, which keeps it distinct from an entry at offset
    // 0.
    spec.post_at = program.post_at;
    spec.event_at = program.event_at;
    return spec;
}

Bytes script_image(const Program& program) { return scriptfile::build_script(script_spec(program)); }

Bytes script_file(const Program& program) { return scriptfile::script_file(script_image(program)); }

Bytes main_file(const Program& program) {
    scriptfile::MainFileHeader layout;
    layout.max_scripts = program.header.max_scripts;
    layout.max_objects = program.header.max_objects;
    layout.script_memory_size = program.header.script_memory_size;
    layout.object_pool_size = program.header.object_pool_size;
    layout.sprite_node_count = program.header.sprite_node_count;
    return scriptfile::main_file(layout, script_image(program));
}

}  // namespace bytecode
