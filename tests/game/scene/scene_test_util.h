// Shared set-up of the scene's and the collision layer's tests: a machine on
// the game's map with objects, a laid-out sprite pool and scripts built with
// the script file writer, statements assembled from the text form and entered
// as the dispatch enters them, and records read back.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bytecode/assembler.h"
#include "game/address_plan.h"
#include "harness/harness.h"
#include "machine/cpu.h"
#include "machine/memory.h"
#include "machine/routine.h"
#include "script_file.h"

namespace scenetest {

namespace res = scripts_layer;
namespace sf = scriptfile;

constexpr uint32_t kReturnSentinel = 0x4ACF0;
constexpr uint32_t kCodeArea = 0x30000;
constexpr uint32_t kObjectTableArea = 0x38000;
// Object records (variable areas) of the objects with ids 0, 6 and 12.
constexpr uint32_t kRecord[3] = {0x39000, 0x3A000, 0x3B000};
// The sprite area and the scripts of the objects.
constexpr uint32_t kPoolLimit = 0x60000;
constexpr uint32_t kScriptArea[3] = {0x70000, 0x78000, 0x7C000};

// Image records the writer does not make itself.
sf::Image alias_image(int16_t delta, int16_t dx, int16_t dy, bool toggle);
struct Part {
    uint16_t image;   // bit 15: mirror toggle
    int16_t dx, dy, dz;
};
sf::Image composite_image(const std::vector<Part>& parts);
sf::Image palette_image();
// A script whose image table holds `count` plain 16 x 16 images, for the tests
// that show images without looking at them (a number outside the table shows
// nothing).
sf::ScriptSpec plain_images(int count);
// Collision shapes as stored.
sf::Bytes byte_box(uint16_t kind, int8_t cx, int8_t cy, int8_t cz, int8_t sx, int8_t sy, int8_t sz);
sf::Bytes word_box(int16_t cx, int16_t cy, int16_t cz, int16_t sx, int16_t sy, int16_t sz);
sf::Bytes point_shape(uint16_t kind, int16_t x, int16_t y, int16_t z);
sf::Bytes compound_shape(const std::vector<int16_t>& parts);

class Rig {
public:
    // nodes: the sprite area's count beyond the three fixed nodes.
    explicit Rig(uint32_t nodes = 40);
    Harness h{Harness::Base::GameMap};

    // Object n (id 6n) runs the script built from spec (placed at kScriptArea[n]).
    sf::ScriptLayout load_script(int n, sf::ScriptSpec spec);
    uint32_t script(int n) const { return kScriptArea[n]; }
    void select_object(int n);   // A6, D5
    uint32_t obj() const { return cpu.a[6]; }

    // One statement in the text form, entered as the dispatch enters it.
    // False when the machine stopped; consumed() tells whether A3 ended after
    // the statement's last operand.
    bool run(const std::string& statement);
    bool consumed() const { return (cpu.a[3] & 0xFFFFFF) == code_end; }
    std::string listing;
    uint32_t code_end = 0;

    // A routine called with the registers as they are.
    bool call(uint32_t pc);

    // Views: the record, and view_list as offsets (at most 16).
    uint32_t view(uint16_t offset) const;
    std::vector<uint16_t> view_list() const;
    // Nodes.
    uint32_t pool() const;
    uint32_t node(uint16_t handle) const { return pool() + static_cast<uint32_t>(static_cast<int16_t>(handle)); }
    std::vector<uint16_t> object_list(int n) const;          // sprite_list order
    std::vector<uint16_t> chain(uint16_t view_offset) const; // the view's chain after its root
    int free_count() const;
    // What the frame does to the states of the nodes of every listed view: new
    // and changed nodes become drawn, erase nodes leave their chain and go free.
    void settle_frame();

    // Fatal errors: the machine stopped with this code in D0 (the error trap).
    bool stopped_with(uint16_t code) const;
};

// The view statement that creates a view: w b b x 32 from the fields.
struct ViewSpec {
    uint16_t offset = 0x100;
    uint8_t mode = 0;
    int16_t centre_x = 160, centre_y = 100, left = 0, top = 0, width = 319, height = 199;
    int16_t camera_x = 0, camera_y = 0, camera_z = 0;
    int8_t screen_shift = 0, perspective_shift = -1, max_level = 7, default_scale_shift = 5;
    int8_t axis_a[3] = {1, 0, 0}, axis_b[3] = {0, 1, 0};
};
std::string create_view(const ViewSpec& v);

uint16_t w16(uint32_t a);
int16_t s16(uint32_t a);

}  // namespace scenetest
