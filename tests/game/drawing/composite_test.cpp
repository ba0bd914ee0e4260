// Images drawn at the pen: plain images centred on it, composites part by part,
// aliases through their target, palette records installed; numbers outside
// the image table and parts nested too deep draw nothing. draw_sprite_node is
// stood in by a recorder, so each case is the list of nodes it was handed.
#include "text_test_util.h"

using namespace drawing_test;
using namespace text_test;

namespace {

constexpr uint16_t kMirrorPart = 0x8000;

void extra(Harness& h) {
    add_recorder(h, kDrawSpriteNode);
}

// The images of every case. Image 0 is 32 x 20, so its top-left corner lies
// 15 left of and 9 above its centre.
std::vector<Image> images() {
    std::vector<Image> v(40, Image::solid(16, 1, 1));
    v[0] = Image::solid(32, 20, 3);
    v[1] = composite({{0, 10, 0}, {0, 20, 5}});
    v[2] = composite({{3, 10, 0}});
    v[3] = composite({{0, 5, 0}, {0, 0, 0}});
    v[4] = composite({});
    v[5] = composite({{0 | kMirrorPart, 10, 0}});
    v[6] = composite({{5 | kMirrorPart, 0, 0}});
    v[7] = alias(-7, 3, 4, 1);
    v[8] = alias(-1, 0, 0);
    v[9] = composite({{9, 1, 1}});            // names itself
    v[10] = composite({{50, 0, 0}, {0, 0, 0}, {0xFFFF, 0, 0}});
    v[11] = alias(100, 0, 0);
    v[12] = alias(-13, 0, 0);
    v[13] = composite({{14, 0, 0}, {0, 7, 0}});
    v[14] = palette_image(2, {0x0123, 0x0456});
    // A chain: image 20 + k holds image 21 + k; image 36 holds image 0.
    for (int k = 20; k < 36; ++k) v[k] = composite({{static_cast<uint16_t>(k + 1), 1, 0}});
    v[36] = composite({{0, 1, 0}});
    return v;
}

struct Drawn {
    int slot;
    int x, y;   // the centre
    int flip;
    bool operator==(const Drawn& o) const { return slot == o.slot && x == o.x && y == o.y && flip == o.flip; }
};
std::ostream& operator<<(std::ostream& o, const Drawn& d) {
    return o << "{image " << d.slot << " at " << d.x << "," << d.y << " flip " << d.flip << "}";
}

class CompositeTest : public ::testing::Test {
protected:
    DrawingMachine m{extra};
    uint32_t record = 0;
    void SetUp() override {
        ASSERT_TRUE(m.started);
        m.load_script(images());
        record = (m.script_end + 0x200) & ~1u;
        mem_poke32(record - 0x14, m.script);
        mem_poke32(scripts_layer::kGlobalVars, record);
        mem_poke32(scripts_layer::kSpritePool, m.node);
        mem_poke16(scripts_layer::kDrawNode, 0x20);
        mem_poke16(kPenX, 100);
        mem_poke16(kPenY, 100);
    }
    // Draws image n at the pen; answers the nodes handed on, as image numbers and centres.
    std::vector<Drawn> draw(int n, int flip = 0, uint32_t* a7_after = nullptr) {
        calls().clear();
        mem_poke8(kDrawFlip, static_cast<uint8_t>(flip));
        mem_poke8(kUseMainResources, 0);
        cpu.a[6] = record;
        cpu.d[7] = static_cast<uint16_t>(n);
        cpu.d[4] = 0x44444444;
        cpu.d[5] = 0x55555555;
        uint32_t a7 = cpu.a[7];
        EXPECT_TRUE(call_routine(m.h, kDrawImageAtPen)) << m.h.error();
        if (a7_after) *a7_after = cpu.a[7] - a7;
        EXPECT_EQ(cpu.d[4], 0x44444444u);
        EXPECT_EQ(cpu.d[5], 0x55555555u);
        EXPECT_EQ(cpu.a[6], record);
        std::vector<Drawn> out;
        for (const Call& c : calls()) {
            EXPECT_EQ(c.a[0], m.node + 0x20);
            int slot = static_cast<int>(((c.node_image & 0xFFFFFF) - m.image_table) / 4);
            uint32_t target = (c.node_image & 0xFFFFFF) + mem_peek32(c.node_image & 0xFFFFFF);
            int half_w = mem_peek16(target + 2) >> 1, half_h = mem_peek16(target + 4) >> 1;
            out.push_back({slot, c.node_x + half_w, c.node_y + half_h, static_cast<int>(c.node_image >> 24)});
        }
        return out;
    }
};

TEST_F(CompositeTest, PlainImageCentredOnThePen) {
    mem_poke16(kPenX, 160);
    auto d = draw(0);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(calls()[0].node_x, 145);
    EXPECT_EQ(calls()[0].node_y, 91);
    EXPECT_EQ(mem_peek16(m.node + 0x20 + 0x10), 0);   // drawn_depth
    // the whole screen as rectangle and window, no part offset left behind
    EXPECT_EQ(mem_peek32(kClipWindow), 0u);
    EXPECT_EQ(mem_peek32(kClipWindow + 4), 0x013F00C7u);
    EXPECT_EQ(mem_peek32(kBlitRect + 4), 0x013F00C7u);
    EXPECT_EQ(mem_peek16(kBlitRectQuarterWidth), 80);
    EXPECT_EQ(mem_peek32(kPartOffset), 0u);
}

TEST_F(CompositeTest, CompositeTable) {
    struct Case {
        int image, flip;
        std::vector<Drawn> want;
        const char* what;
    } cases[] = {
        {1, 0, {{0, 110, 100, 0}, {0, 120, 105, 0}}, "two parts"},
        {1, 1, {{0, 90, 100, 1}, {0, 80, 105, 1}}, "mirrored: offsets negated, parts mirrored"},
        {2, 0, {{0, 115, 100, 0}, {0, 110, 100, 0}}, "nested offsets add up"},
        {4, 0, {}, "count 0"},
        {5, 0, {{0, 110, 100, 1}}, "a part's toggle, its dx as the composite's"},
        {5, 1, {{0, 90, 100, 0}}, "the toggle undoes the composite's mirror"},
        {6, 0, {{0, 90, 100, 0}}, "two toggles: unmirrored; the inner dx negated"},
        {7, 0, {{0, 103, 104, 0}}, "alias: the target moved by its offsets"},
        {7, 1, {{0, 103, 104, 1}}, "alias mirrored: offsets as stored"},
        {8, 0, {{7, 100, 100, 0}}, "alias of an alias: the inner alias goes on as a plain image"},
        {13, 0, {{0, 107, 100, 0}}, "a palette part, then the next part"},
    };
    for (const Case& c : cases) {
        auto got = draw(c.image, c.flip);
        EXPECT_EQ(got, c.want) << c.what;
        EXPECT_EQ(mem_peek32(kPartOffset), 0u) << c.what;
        EXPECT_EQ(mem_peek8(kDrawFlip), c.flip) << c.what;
    }
    EXPECT_NE(mem_peek8(kPaletteState), 0);   // the palette part was installed
}

// Faults of the data draw nothing and leave the machine running.
TEST_F(CompositeTest, NumbersOutsideTheTableAndNestingTooDeep) {
    struct Case {
        int image;
        std::vector<Drawn> want;
        const char* what;
    } cases[] = {
        {40, {}, "the number after the last"},
        {-1, {}, "a negative number"},
        {0x7FFF, {}, "far past the table"},
        {10, {{0, 100, 100, 0}}, "parts outside the table are passed over"},
        {11, {}, "an alias past the table"},
        {12, {}, "an alias before the table"},
        {9, {}, "a composite that names itself"},
        {21, {{0, 116, 100, 0}}, "sixteen levels of parts: drawn"},
        {20, {}, "seventeen levels: not drawn"},
    };
    for (const Case& c : cases) {
        uint32_t moved = 1;
        auto got = draw(c.image, 0, &moved);
        EXPECT_EQ(got, c.want) << c.what;
        EXPECT_EQ(moved, 0u) << c.what;
        EXPECT_EQ(mem_peek32(kPartOffset), 0u) << c.what;
        EXPECT_EQ(run_state, kRunning) << c.what;
    }
}

// The draw_image statement: the object's own script, its mirror, the pen unchanged.
TEST_F(CompositeTest, DrawImageStatement) {
    poke_bytes(0x30000, {0x02, 0x00, 0x01});   // lit_word 1
    for (int mirrored : {0, 1}) {
        calls().clear();
        mem_poke8(kUseMainResources, 1);
        mem_poke32(scripts_layer::kGlobalVars, 0);   // object 0's script is not the one
        mem_poke8(record - 3, static_cast<uint8_t>(mirrored));
        cpu.a[6] = record;
        cpu.a[3] = 0x30000;
        cpu.a[5] = kExpressionTable;
        ASSERT_TRUE(call_routine(m.h, kOpDrawImage)) << m.h.error();
        ASSERT_EQ(calls().size(), 2u);
        EXPECT_EQ(calls()[0].node_x, mirrored ? 90 - 15 : 110 - 15);
        EXPECT_EQ(calls()[0].node_image >> 24, static_cast<uint32_t>(mirrored));
        EXPECT_EQ(cpu.a[3], 0x30003u);
        EXPECT_EQ(mem_peek16(kPenX), 100);
        EXPECT_EQ(mem_peek8(kUseMainResources), 0);
    }
}

}  // namespace
