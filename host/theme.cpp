// The light or dark theme, and the About box: built as a dialog template of
// 16-bit words in dialog units, run as the system's own dialog where the
// backend has one, else shown as a modal box drawn into the window.
#include <cstring>
#include <string>
#include <vector>

#include "host/shell.h"

// Decides between light and dark from the desktop's settings, and builds, lays out, paints and
// runs the About box. One table, about_items, feeds both the 16-bit dialog template and the drawn
// box. host_about_run builds the template, then either hands over to the backend's dialog or
// loops: about_event changes about_view and marks it dirty, and a redraw follows once the event
// queue is empty. Painting and hit-testing both call about_layout first, because the rectangle
// helpers read the scale, units and origin it leaves in about_view.
int32_t dark_mode;
// The theme the drawn box is painted in: taken when the box opens and again on a theme change,
// apart from dark_mode.
int32_t about_dark;
// Nonzero while the drawn box runs; about_event ends the loop in host_about_run by clearing it. It
// stays 0 when the backend shows its own dialog.
int32_t about_open;
// The size is tied to the limit of 1023 in put_word; change both together.
uint16_t dialog_template[1024];
// Words of dialog_template in use, and so the index of the next one written.
uint64_t template_words;

// The colour-scheme setting as gsettings prints it ("'prefer-dark'\n"): the
// word between its quotes, or the whole answer without surrounding spaces.
static std::string scheme_word(const char* answer) {
    std::string s = answer ? answer : "";
    size_t first = s.find_first_not_of(" \t\r\n");
    size_t last = s.find_last_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    s = s.substr(first, last - first + 1);
    // The size test keeps a lone quote from being taken as both the opening and the closing one.
    if (s.size() >= 2 && s.front() == '\'' && s.back() == '\'') s = s.substr(1, s.size() - 2);
    return s;
}

int32_t host_theme_from_desktop(const char* color_scheme, const char* gtk_theme) {
    // Only a preference decides before the GTK theme: 'default' (a desktop
    // where none was ever set) and anything unknown leave the choice to it.
    std::string scheme = scheme_word(color_scheme);
    // An explicit preference wins over the GTK theme name: "'prefer-light'\n" gives 0 even beside
    // a theme ending in "-dark".
    if (scheme == "prefer-dark") return 1;
    if (scheme == "prefer-light") return 0;
    if (gtk_theme && *gtk_theme) {
        std::string t = gtk_theme;
        for (char& c : t)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        size_t n = t.size();
        // The theme name is neither trimmed nor unquoted, so the suffix must be its very end:
        // "Adwaita:dark" and "Adwaita-dark" both give 1, "Darkness" gives 0.
        if (n >= 5 && t.compare(n - 5, 5, ":dark") == 0) return 1;
        if (n >= 5 && t.compare(n - 5, 5, "-dark") == 0) return 1;
    }
    return 0;
}

// Takes the backend's answer as 0 or 1, with light where the backend has no theme query. Before
// the window is open the value is just stored. Pass refresh as 0 when the caller repaints by
// itself, as about_event does through its dirty flag.
void host_apply_dark_mode(int32_t refresh) {
    dark_mode = host_platform.theme_dark && host_platform.theme_dark() ? 1 : 0;
    if (!window_open) return;
    host_platform.window_set_title_dark(dark_mode);
    if (refresh) host_redraw();
}

// ---- The About template -------------------------------------------------------------

struct AboutItem {
    // Written after a 0xFFFF word, which in a dialog template says that a class number follows
    // instead of a class name.
    uint16_t class_atom;
    uint32_t style;
    // Dialog units relative to the client part; du_x and du_y turn them into pixels for the drawn
    // box.
    int16_t x, y, w, h;
    uint16_t id;
    const char* text;
};

// The numbers Windows predefines for its button, edit and static control classes.
constexpr uint16_t kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082;
constexpr uint16_t kIdIcon = 201, kIdLink = 202, kIdLicence = 203, kIdOk = 1;

// The order matters: the drawing and hit-testing code picks items by index. 1 and 2 are the header
// texts, 3 the web address, 4 the label that bounds them from below, 5 the licence box and 6 the
// OK button. The count of seven is also written into the template header and the drawing loop.
static const AboutItem about_items[7] = {
    {kStatic, 0x50000003, 10, 10, 21, 20, kIdIcon, ""},
    {kStatic, 0x50000000, 42, 10, 208, 9, 0xFFFF, "Dravone 64rov 1.0.0: the Amiga game, recompiled."},
    {kStatic, 0x50000000, 42, 21, 208, 9, 0xFFFF, "Needs your own copy of the game's files."},
    {kStatic, 0x50010100, 42, 32, 208, 9, kIdLink, kProjectUrl},
    {kStatic, 0x50000000, 10, 48, 240, 9, 0xFFFF, "Licenses:"},
    {kEdit, 0x50A00844, 10, 59, 240, 108, kIdLicence, ""},
    {kButton, 0x5001000B, 200, 174, 50, 15, kIdOk, "OK"},
};

// Each newline ends a paragraph and an empty paragraph makes a blank line; licence_lines does the
// wrapping, so the text holds no line breaks of its own inside a paragraph.
const char* const about_licence_text =
    "Dravone 64rov\n"
    "Copyright (c) 2026 the Dravone 64rov developers.\n"
    "\n"
    "Permission is hereby granted, free of charge, to any person obtaining a copy of this "
    "software and associated documentation files (the \"Software\"), to deal in the Software "
    "without restriction, including without limitation the rights to use, copy, modify, merge, "
    "publish, distribute, sublicense, and/or sell copies of the Software, and to permit persons "
    "to whom the Software is furnished to do so, subject to the following conditions:\n"
    "\n"
    "The above copyright notice and this permission notice shall be included in all copies or "
    "substantial portions of the Software.\n"
    "\n"
    "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, "
    "INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR "
    "PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE "
    "FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR "
    "OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER "
    "DEALINGS IN THE SOFTWARE.\n"
    "\n"
    "The game Dravone and its files are not part of this program.\n"
    "\n"
    "Simple DirectMedia Layer (SDL2), used by the Linux build:\n"
    "Copyright (C) 1997-2023 Sam Lantinga <slouken@libsdl.org>\n"
    "\n"
    "This software is provided 'as-is', without any express or implied warranty. In no event "
    "will the authors be held liable for any damages arising from the use of this software.\n"
    "\n"
    "Permission is granted to anyone to use this software for any purpose, including commercial "
    "applications, and to alter it and redistribute it freely, subject to the following "
    "restrictions:\n"
    "\n"
    "1. The origin of this software must not be misrepresented; you must not claim that you "
    "wrote the original software. If you use this software in a product, an acknowledgment in "
    "the product documentation would be appreciated but is not required.\n"
    "2. Altered source versions must be plainly marked as such, and must not be misrepresented "
    "as being the original software.\n"
    "3. This notice may not be removed or altered from any source distribution.\n";

// Appends one word unless an earlier one was refused. The flag is shared by a run of calls, so
// after the first refusal the rest of the run does nothing and template_words never passes 1024.
static void put_word(uint16_t w, bool* fits) {
    if (!*fits) return;
    if (template_words > 1023) {
        *fits = false;  // the first word that does not fit ends the item
        return;
    }
    dialog_template[template_words++] = w;
}

// Writes one word per character and then the terminating zero, which is needed even for an empty
// text. The cast to unsigned char keeps a byte above 0x7F from being sign-extended into a wrong
// word.
static void put_text(const char* text, bool* fits) {
    // Template texts are UTF-16; ours are ASCII.
    for (const char* p = text; *p; ++p) put_word(static_cast<unsigned char>(*p), fits);
    put_word(0, fits);
}

// Appends one control in the layout of a Windows dialog item: style, extended style, position,
// size, id, class, text, creation data. Apart from padding that is 13 words plus the text's
// length, so "OK" takes 15. The item count in the header is not touched, so whoever adds an item
// must keep that count in step.
void host_dialog_add_item(uint32_t style, int16_t x, int16_t y, int16_t w, int16_t h, uint16_t id,
                          uint16_t class_atom, const char* text) {
    bool fits = true;
    if (template_words & 1) put_word(0, &fits);  // each item starts on a 4-byte boundary
    // Low half first, so that the two words read back as one 32-bit value on a little-endian
    // machine.
    put_word(static_cast<uint16_t>(style & 0xFFFF), &fits);
    put_word(static_cast<uint16_t>(style >> 16), &fits);
    // The two zero words are the extended style.
    put_word(0, &fits);
    put_word(0, &fits);
    put_word(static_cast<uint16_t>(x), &fits);
    put_word(static_cast<uint16_t>(y), &fits);
    put_word(static_cast<uint16_t>(w), &fits);
    put_word(static_cast<uint16_t>(h), &fits);
    put_word(id, &fits);
    put_word(0xFFFF, &fits);
    put_word(class_atom, &fits);
    put_text(text, &fits);
    // The size of the creation data: none follows.
    put_word(0, &fits);
}

// Rebuilds the whole template from nothing, so it can be called on each opening. Header, menu,
// class, title and font come first in the order the format fixes: 9 + 2 + 27 + 1 + 9 = 48 words,
// an even number, so the first item needs no padding.
void host_about_build_template() {
    std::memset(dialog_template, 0, sizeof dialog_template);
    const uint32_t style = 0x80C808C0;
    // After the style come two words of extended style, the item count, x and y, then the width
    // and height in dialog units. The 7 must equal the number of entries in about_items.
    const uint16_t header[9] = {static_cast<uint16_t>(style & 0xFFFF), static_cast<uint16_t>(style >> 16), 0, 0, 7, 0, 0, 260, 196};
    template_words = 0;
    bool fits = true;
    for (uint16_t w : header) put_word(w, &fits);
    put_word(0, &fits);  // no menu
    put_word(0, &fits);  // the default dialog class
    put_text("About Dravone 64rov v1.0.0", &fits);
    // The font's point size, followed by its typeface name.
    put_word(9, &fits);
    put_text("Segoe UI", &fits);
    for (const AboutItem& it : about_items)
        host_dialog_add_item(it.style, it.x, it.y, it.w, it.h, it.id, it.class_atom, it.text);
}

// ---- The About box on screen --------------------------------------------------------

struct AboutView {
    int32_t scale;         // the font's pixel scale
    int32_t unit_x;        // pixels per dialog unit, in 64ths
    int32_t unit_y;
    int32_t x, y;          // top-left of the client part (below the caption)
    int32_t caption_h;
    int32_t scroll;        // first licence line shown
    int32_t ok_pressed;
    int32_t ok_hover;      // the pointer is over OK while the button is held
    int32_t dragging;      // the scroll bar's thumb is held
    int32_t drag_offset;   // where in the thumb it was taken, in pixels
    int32_t dirty;
};
static AboutView about_view;

// Multiplies before dividing to keep the fraction: at 96 64ths, 260 units are 24960 / 64 = 390
// pixels.
static int32_t du_x(int32_t v) { return v * about_view.unit_x / 64; }
static int32_t du_y(int32_t v) { return v * about_view.unit_y / 64; }

// The box at its own size (dialog units of 1.5 x 1.625 pixels, twice that on a
// large output), made smaller where the window is too small to hold it: the
// caption and OK always stay inside the window.
static void about_layout() {
    // Double size needs an output of at least 820 by 720: twice the box's rounded size of 390 by
    // 340 and 40 pixels to spare.
    int32_t s = (output_w >= 2 * 390 + 40 && output_h >= 2 * 340 + 40) ? 2 : 1;
    about_view.scale = s;
    about_view.caption_h = 18 * s;
    // What is left for the client part after the edge of one scaled pixel on each side and, in
    // height, the caption.
    int32_t room_w = output_w - 2 * s, room_h = output_h - about_view.caption_h - 2 * s;
    about_view.unit_x = 96 * s;
    about_view.unit_y = 104 * s;
    // Rounding down keeps the box within the room. At a width of 320 and scale 1 the room is 318,
    // the unit becomes 318 * 64 / 260 = 78, and the box is 316 pixels wide. Glyphs keep their
    // size, which is why the texts are wrapped or cut to the shrunken items.
    if (room_w > 0 && room_w * 64 / 260 < about_view.unit_x) about_view.unit_x = room_w * 64 / 260;
    if (room_h > 0 && room_h * 64 / 196 < about_view.unit_y) about_view.unit_y = room_h * 64 / 196;
    // A floor of a quarter pixel per unit, so that a tiny or zero output cannot bring the units to
    // nothing.
    if (about_view.unit_x < 16) about_view.unit_x = 16;
    if (about_view.unit_y < 16) about_view.unit_y = 16;
    int32_t w = du_x(260), h = du_y(196) + about_view.caption_h;
    about_view.x = (output_w - w) / 2;
    // The whole box is centred, caption included, then y is moved down past the caption, as items
    // are placed from the client part's top.
    about_view.y = (output_h - h) / 2 + about_view.caption_h;
}

static HostRect item_rect(const AboutItem& it) {
    return {about_view.x + du_x(it.x), about_view.y + du_y(it.y), du_x(it.w), du_y(it.h)};
}

// The right and bottom edges are outside, so touching rectangles never both claim a pixel.
static bool inside(const HostRect& r, int32_t x, int32_t y) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// A paragraph broken at spaces into lines of at most `columns` characters (a
// word longer than a line is cut).
static void wrap_paragraph(std::string para, int32_t columns, std::vector<std::string>* lines) {
    // At least one character is taken on each round, which is what guarantees that the loop ends.
    if (columns < 1) columns = 1;
    while (!para.empty()) {
        if (static_cast<int32_t>(para.size()) <= columns) {
            lines->push_back(para);
            break;
        }
        // The search begins at index `columns`, one past the last character that fits, so a word
        // ending exactly at the limit stays whole: with 8 columns "the text wraps" becomes "the
        // text" and "wraps".
        size_t cut = para.rfind(' ', static_cast<size_t>(columns));
        // A space at index 0 would give an empty line, so it counts as no break at all and the
        // text is cut at the limit.
        if (cut == std::string::npos || cut == 0) cut = static_cast<size_t>(columns);
        lines->push_back(para.substr(0, cut));
        para.erase(0, cut);
        while (!para.empty() && para[0] == ' ') para.erase(0, 1);
    }
}

// Wraps the licence text afresh on each call. The scroll range, the thumb and the painting all go
// through here with the same column count, so they agree on the number of lines.
static std::vector<std::string> licence_lines(int32_t columns) {
    std::vector<std::string> lines;
    if (columns < 8) columns = 8;
    const char* p = about_licence_text;
    while (*p) {
        const char* end = std::strchr(p, '\n');
        std::string para = end ? std::string(p, end) : std::string(p);
        p = end ? end + 1 : p + para.size();
        // wrap_paragraph adds nothing for an empty paragraph, so the blank line is added here.
        if (para.empty()) {
            lines.emplace_back();
            continue;
        }
        wrap_paragraph(para, columns, &lines);
    }
    return lines;
}

// The lines beside the icon: the two texts, wrapped where the box is too narrow
// for them, and the web address. Each line is placed at the top of its glyphs;
// when the texts need more lines than they have items, the lines move closer
// together and the address moves down, above the "Licenses:" label.
struct HeaderLine {
    std::string text;
    int32_t item;  // index into about_items
    int32_t x, y;
};

// Glyphs sit in cells 6 scaled pixels wide and are 7 high. At full size an item of 208 units is
// 312 pixels, or 52 columns, so both texts fit on one line and the lines keep their items' places.
// At 78 64ths per unit there are 42 columns, the first text of 48 characters wraps, and the lines
// are spaced anew below.
static std::vector<HeaderLine> header_lines() {
    const int32_t s = about_view.scale;
    std::vector<HeaderLine> lines;
    for (int32_t item = 1; item <= 3; ++item) {
        HostRect r = item_rect(about_items[item]);
        std::vector<std::string> texts;
        if (item == 3) {
            // The address is one word: cut, never broken.
            std::string t = about_items[item].text;
            size_t chars = static_cast<size_t>(r.w > 0 ? r.w / (6 * s) : 0);
            if (t.size() > chars) t.resize(chars);
            texts.push_back(t);
        } else {
            wrap_paragraph(about_items[item].text, r.w / (6 * s), &texts);
        }
        // Centres the glyphs' height in the item. Wrapped lines of one item all get the same y
        // here; the spacing step below separates them.
        for (const std::string& t : texts) lines.push_back({t, item, r.x, r.y + (r.h - 7 * s) / 2});
    }
    if (lines.size() > 3) {
        // From the first line's place down to the label below, the address's
        // underline included.
        const int32_t top = lines.front().y;
        const int32_t bottom = item_rect(about_items[4]).y;
        // The 9 scaled pixels are the address's 8 rows down to its underline and the underline
        // itself. With four lines at normal height, top 19 and bottom 78 give (78 - 19 - 9) / 3 =
        // 16 pixels per line.
        int32_t pitch = (bottom - top - 9 * s) / static_cast<int32_t>(lines.size() - 1);
        if (pitch > du_y(11)) pitch = du_y(11);
        // The lower limit is applied last, so in a very low box the lines stay readable apart even
        // if they then run past the label.
        if (pitch < 8 * s) pitch = 8 * s;
        for (size_t i = 0; i < lines.size(); ++i) lines[i].y = top + static_cast<int32_t>(i) * pitch;
    }
    return lines;
}

// The web address's item where its line now lies.
static HostRect link_rect() {
    const int32_t s = about_view.scale;
    HostRect r = item_rect(about_items[3]);
    // Undoes the centring header_lines applied, so the clickable area follows the address when the
    // lines above it wrap.
    for (const HeaderLine& line : header_lines())
        if (line.item == 3) r.y = line.y - (r.h - 7 * s) / 2;
    return r;
}

// The licence box's vertical scroll bar: an arrow button at each end and the
// track between them, with the thumb showing which part of the text is in view.
static int32_t scroll_bar_width() { return 11 * about_view.scale; }

static HostRect licence_rect() { return item_rect(about_items[5]); }

// Leaves out the scroll bar and the margins: at normal size (360 - 11 - 10) / 6 = 56 columns.
static int32_t licence_columns() {
    return (licence_rect().w - scroll_bar_width() - 10 * about_view.scale) / (6 * about_view.scale);
}
// Rows are 10 scaled pixels apart: at normal size (175 - 6) / 10 = 16. At least one is reported,
// so that paging always moves.
static int32_t licence_rows() {
    int32_t rows = (licence_rect().h - 6 * about_view.scale) / (10 * about_view.scale);
    return rows < 1 ? 1 : rows;
}
// The first line shown when the last one is at the bottom; 0 when the whole text fits.
static int32_t licence_max_scroll() {
    int32_t max = static_cast<int32_t>(licence_lines(licence_columns()).size()) - licence_rows();
    return max < 0 ? 0 : max;
}

// Works out the bar from the licence box and the current scroll; painting, clicks and dragging
// share it, so the thumb is taken where it is seen. about_layout must have run.
static void scroll_bar_parts(HostRect* bar, HostRect* up, HostRect* down, HostRect* track, HostRect* thumb) {
    const int32_t s = about_view.scale;
    HostRect box = licence_rect();
    int32_t w = scroll_bar_width();
    *bar = {box.x + box.w - s - w, box.y + s, w, box.h - 2 * s};
    // Arrow buttons are square until the bar is shorter than four of them; then each takes a
    // quarter, leaving half for the track.
    int32_t arrow = bar->h >= 4 * w ? w : bar->h / 4;
    *up = {bar->x, bar->y, w, arrow};
    *down = {bar->x, bar->y + bar->h - arrow, w, arrow};
    *track = {bar->x, bar->y + arrow, w, bar->h - 2 * arrow};
    int32_t lines = static_cast<int32_t>(licence_lines(licence_columns()).size());
    int32_t rows = licence_rows();
    int32_t max = licence_max_scroll();
    // The thumb is to the track as the visible rows are to all lines: with a track of 151 pixels,
    // 16 rows and, say, 60 lines it is 40 pixels high.
    int32_t thumb_h = lines > 0 ? static_cast<int32_t>(int64_t{track->h} * rows / lines) : track->h;
    if (thumb_h > track->h) thumb_h = track->h;
    // Kept large enough to grab, but never longer than the track.
    if (thumb_h < 8 * s) thumb_h = track->h < 8 * s ? track->h : 8 * s;
    int32_t travel = track->h - thumb_h;
    // Scroll 0 puts the thumb at the top and the greatest scroll exactly at the end: with 111
    // pixels of travel and a range of 44, scroll 22 gives 55.
    int32_t top = max > 0 ? static_cast<int32_t>(int64_t{travel} * about_view.scroll / max) : 0;
    *thumb = {track->x + s, track->y + top, w - 2 * s, thumb_h};
}

// Reports the box's rectangles in output pixels, laid out for the present output size. The dialog
// rectangle includes the caption and the outer edge; the link rectangle is the one about_event
// tests.
void host_about_layout(AboutLayout* layout) {
    about_layout();
    layout->dialog = {about_view.x - about_view.scale, about_view.y - about_view.caption_h - about_view.scale,
                      du_x(260) + 2 * about_view.scale, du_y(196) + about_view.caption_h + 2 * about_view.scale};
    layout->caption = {about_view.x, about_view.y - about_view.caption_h, du_x(260), about_view.caption_h};
    layout->ok = item_rect(about_items[6]);
    layout->link = link_rect();
    layout->licence = licence_rect();
    HostRect up, down;
    scroll_bar_parts(&layout->scroll_bar, &up, &down, &layout->track, &layout->thumb);
    layout->scroll = about_view.scroll;
    layout->max_scroll = licence_max_scroll();
    layout->rows = licence_rows();
}

// A text cut to what fits a width (the box may be smaller than its text).
static std::string fitted(const char* text, int32_t width) {
    std::string t = text;
    int32_t chars = width / (6 * about_view.scale);
    // A negative count would turn into a huge size in the cast below.
    if (chars < 0) chars = 0;
    if (static_cast<int32_t>(t.size()) > chars) t.resize(static_cast<size_t>(chars));
    return t;
}

static void draw_arrow(uint32_t* out, int32_t ow, int32_t oh, const HostRect& r, bool up, uint32_t ink) {
    const int32_t s = about_view.scale;
    int32_t cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    for (int32_t row = 0; row < 3; ++row) {
        // The three rows are 1, 3 and 5 scaled pixels wide going away from the tip; the down arrow
        // takes them in reverse.
        int32_t half = up ? row : 2 - row;
        host_fill_rect(out, ow, oh, cx - half * s - s / 2, cy + (row - 1) * s, (2 * half + 1) * s, s, ink);
    }
}

// Paints from back to front, each fill covering part of the one before: edge, caption, face, then
// the items. Colours are 0xRRGGBB. The layout is redone first, so a changed output size is picked
// up.
void host_draw_about(uint32_t* out, int32_t ow, int32_t oh) {
    about_layout();
    const int32_t s = about_view.scale;
    const bool dark = about_dark != 0;
    const uint32_t face = dark ? 0x202020 : 0xF0F0F0;
    const uint32_t ink = dark ? 0xFFFFFF : 0x000000;
    const uint32_t link = dark ? 0x60CDFF : 0x0000CC;
    const uint32_t box = dark ? 0x2B2B2B : 0xFFFFFF;
    const uint32_t edge = dark ? 0x646464 : 0x7A7A7A;
    const uint32_t track_face = dark ? 0x171717 : 0xF0F0F0;
    const uint32_t thumb_face = dark ? 0x9E9E9E : 0xC2C2C2;
    const uint32_t arrow_ink = dark ? 0xDADADA : 0x606060;
    int32_t w = du_x(260), h = du_y(196);
    int32_t top = about_view.y - about_view.caption_h;
    host_fill_rect(out, ow, oh, about_view.x - s, top - s, w + 2 * s, h + about_view.caption_h + 2 * s, edge);
    host_fill_rect(out, ow, oh, about_view.x, top, w, about_view.caption_h, dark ? 0x2B2B2B : 0xFFFFFF);
    host_draw_text(out, ow, oh, about_view.x + 8 * s, top + (about_view.caption_h - 7 * s) / 2,
                   fitted("About Dravone 64rov v1.0.0", w - 16 * s).c_str(), ink, s);
    host_fill_rect(out, ow, oh, about_view.x, about_view.y, w, h, face);
    for (const HeaderLine& line : header_lines()) {
        if (line.item == 3) {
            int32_t tw = host_draw_text(out, ow, oh, line.x, line.y, line.text.c_str(), link, s);
            // The underline is as wide as the text just drawn, so a shortened address gets a
            // shortened line.
            host_fill_rect(out, ow, oh, line.x, line.y + 8 * s, tw, s, link);
        } else {
            host_draw_text(out, ow, oh, line.x, line.y, line.text.c_str(), ink, s);
        }
    }
    for (int32_t i = 0; i < 7; ++i) {
        if (i >= 1 && i <= 3) continue;  // the lines above
        const AboutItem& it = about_items[i];
        HostRect r = item_rect(it);
        int32_t ty = r.y + (r.h - 7 * s) / 2;
        switch (it.id) {
        case kIdIcon:
            // The program's icon: a small picture of a screen.
            host_fill_rect(out, ow, oh, r.x, r.y, r.w, r.h, 0x3050A0);
            host_fill_rect(out, ow, oh, r.x + 3 * s, r.y + 3 * s, r.w - 6 * s, r.h - 9 * s, 0x80C0FF);
            host_fill_rect(out, ow, oh, r.x + r.w / 2 - 3 * s, r.y + r.h - 5 * s, 6 * s, 3 * s, 0xD0D0D0);
            break;
        case kIdLicence: {
            host_fill_rect(out, ow, oh, r.x, r.y, r.w, r.h, edge);
            host_fill_rect(out, ow, oh, r.x + s, r.y + s, r.w - 2 * s, r.h - 2 * s, box);
            std::vector<std::string> lines = licence_lines(licence_columns());
            int32_t rows = licence_rows();
            for (int32_t i = 0; i < rows; ++i) {
                size_t n = static_cast<size_t>(about_view.scroll + i);
                // A text shorter than the box leaves the remaining rows empty.
                if (n >= lines.size()) break;
                host_draw_text(out, ow, oh, r.x + 4 * s, r.y + 4 * s + i * 10 * s, lines[n].c_str(), ink, s);
            }
            HostRect bar, up, down, track, thumb;
            scroll_bar_parts(&bar, &up, &down, &track, &thumb);
            host_fill_rect(out, ow, oh, bar.x, bar.y, bar.w, bar.h, track_face);
            host_fill_rect(out, ow, oh, thumb.x, thumb.y, thumb.w, thumb.h, thumb_face);
            draw_arrow(out, ow, oh, up, true, arrow_ink);
            draw_arrow(out, ow, oh, down, false, arrow_ink);
            break;
        }
        case kIdOk: {
            // The button looks pressed only while the pointer is on it; dragging off shows that
            // letting go there will not close the box.
            bool pressed = about_view.ok_pressed && about_view.ok_hover;
            uint32_t button_face = dark ? (pressed ? 0x2D2D2D : 0x3C3C3C) : (pressed ? 0xCCE4F7 : 0xE1E1E1);
            uint32_t frame = dark ? 0x60CDFF : 0x0078D7;  // OK always holds the focus
            host_fill_rect(out, ow, oh, r.x, r.y, r.w, r.h, frame);
            host_fill_rect(out, ow, oh, r.x + s, r.y + s, r.w - 2 * s, r.h - 2 * s, button_face);
            int32_t tx = r.x + (r.w - host_text_width(it.text, s)) / 2 + (pressed ? s : 0);
            host_draw_text(out, ow, oh, tx, ty + (pressed ? s : 0), it.text, ink, s);
            break;
        }
        default:
            host_draw_text(out, ow, oh, r.x, ty, fitted(it.text, r.w).c_str(), ink, s);
            break;
        }
    }
}

// The one place that changes the scroll after opening: it keeps it between 0 and the maximum, and
// asks for a repaint only when the value really changes. Callers may pass any value.
static void about_scroll_to(int32_t v) {
    int32_t max = licence_max_scroll();
    if (v > max) v = max;
    if (v < 0) v = 0;
    if (v != about_view.scroll) {
        about_view.scroll = v;
        about_view.dirty = 1;
    }
}

static void about_scroll(int32_t delta) { about_scroll_to(about_view.scroll + delta); }

// The thumb held and moved: the text follows it.
static void about_drag_to(int32_t y) {
    HostRect bar, up, down, track, thumb;
    scroll_bar_parts(&bar, &up, &down, &track, &thumb);
    int32_t travel = track.h - thumb.h;
    // A thumb that fills its track cannot move, and the division below would be by zero.
    if (travel <= 0) return;
    int32_t top = y - about_view.drag_offset - track.y;
    // The reverse of the thumb position in scroll_bar_parts, with half the travel added to round
    // to the nearest line: top 55 of travel 111 over a range of 44 gives (2420 + 55) / 111 = 22. A
    // pointer beyond the track is dealt with by the clamp.
    about_scroll_to(static_cast<int32_t>((int64_t{top} * licence_max_scroll() + travel / 2) / travel));
}

// Handles one event by changing state and never painting: host_about_run repaints when dirty is
// set. All rectangles are worked out before the switch, from the scroll as it was when the event
// arrived.
static void about_event(const HostEvent& e) {
    about_layout();
    const HostRect ok = item_rect(about_items[6]);
    const HostRect link = link_rect();
    const HostRect licence = item_rect(about_items[5]);
    HostRect bar, up, down, track, thumb;
    scroll_bar_parts(&bar, &up, &down, &track, &thumb);
    switch (e.kind) {
    case kEventClose:
        about_open = 0;
        // Closing the window ends the box and leaves the request pending for the rest of the
        // program.
        close_pending = 1;
        break;
    case kEventKey:
        // Releases do nothing, including that of a key already held when the box opened.
        if (!e.pressed) break;
        if (e.scan_index == 0x01 || e.scan_index == 0x1C || e.scan_index == 0x11C || e.scan_index == 0x39)
            about_open = 0;
        else if (e.alt && e.scan_index == 0x3E) {
            about_open = 0;
            close_pending = 1;
        } else if (e.scan_index == 0x148 || e.scan_index == 0x48) about_scroll(-1);
        else if (e.scan_index == 0x150 || e.scan_index == 0x50) about_scroll(1);
        else if (e.scan_index == 0x149) about_scroll(-licence_rows());
        else if (e.scan_index == 0x151) about_scroll(licence_rows());
        break;
    case kEventMouseWheel:
        // A positive wheel value moves towards the start of the text, three lines a step, and only
        // with the pointer over the licence box.
        if (inside(licence, e.x, e.y)) about_scroll(-3 * e.wheel);
        break;
    case kEventMouseMove:
        // Only the height counts, so the pointer may stray sideways off the bar without losing the
        // thumb.
        if (about_view.dragging) about_drag_to(e.y);
        if (about_view.ok_pressed) {
            int32_t hover = inside(ok, e.x, e.y);
            if (hover != about_view.ok_hover) {
                about_view.ok_hover = hover;
                about_view.dirty = 1;
            }
        }
        break;
    case kEventMouseButton:
        if (e.button != kMouseLeft) break;
        // The button still being down in the state tells a press from a release.
        if (e.buttons & kMouseLeft) {
            if (inside(ok, e.x, e.y)) {
                about_view.ok_pressed = 1;
                about_view.ok_hover = 1;
                about_view.dirty = 1;
            } else if (inside(up, e.x, e.y)) {
                about_scroll(-1);
            } else if (inside(down, e.x, e.y)) {
                about_scroll(1);
            } else if (inside(thumb, e.x, e.y)) {
                about_view.dragging = 1;
                // Remembering the point of grip keeps the thumb from jumping to the pointer on the
                // first move.
                about_view.drag_offset = e.y - thumb.y;
            } else if (inside(track, e.x, e.y)) {
                // Tested after the thumb, which lies within the track, so what is left is the part
                // above or below it.
                about_scroll(e.y < thumb.y ? -licence_rows() : licence_rows());  // a page
            } else if (inside(link, e.x, e.y) &&
                       e.x < link.x + host_text_width(kProjectUrl, about_view.scale)) {
                if (host_platform.open_url) host_platform.open_url(kProjectUrl);
            }
        } else {
            // A release ends the drag wherever the pointer is.
            about_view.dragging = 0;
            if (about_view.ok_pressed) {
                about_view.ok_pressed = 0;
                about_view.dirty = 1;
                // Closes only if the press began on OK and the release is on it too.
                if (inside(ok, e.x, e.y)) about_open = 0;
            }
        }
        break;
    case kEventThemeChanged:
        about_dark = host_platform.theme_dark ? host_platform.theme_dark() : 0;
        // Refresh is 0 because the dirty flag set next already brings a repaint.
        host_apply_dark_mode(0);
        about_view.dirty = 1;
        break;
    case kEventMinimized: minimized = 1; break;
    case kEventRestored:
    case kEventMaximized:
        minimized = 0;
        about_view.dirty = 1;
        break;
    case kEventResized:
        // about_layout and the new wrapping have already set a new maximum; a move by 0 brings the
        // old scroll within it.
        about_scroll(0);  // the text wraps anew: the view stays within it
        about_view.dirty = 1;
        break;
    case kEventExpose: about_view.dirty = 1; break;
    default: break;
    }
}

// Runs the box to its end before returning. Sound is paused and held input released first, since
// releases that happen while the box is up go to about_event. Each way out lowers modal_depth
// again, and a new one must do the same.
void host_about_run() {
    host_about_build_template();
    ++modal_depth;
    host_audio_pause();
    host_release_all_input();
    about_dark = host_platform.theme_dark ? host_platform.theme_dark() : 0;
    if (host_platform.about_dialog) {
        host_platform.about_dialog();
        --modal_depth;
        return;
    }
    // A fresh view: scrolled to the top, with no press or drag left over from the last opening.
    about_view = AboutView{};
    about_view.dirty = 1;
    about_open = 1;
    while (about_open && window_open) {
        HostEvent e{};
        // Waiting events are all handled before painting, so a burst of mouse moves costs one
        // redraw.
        if (host_platform.poll_event(&e)) {
            about_event(e);
            continue;
        }
        if (about_view.dirty) {
            // Cleared before the redraw, so that a change marked during it is not lost.
            about_view.dirty = 0;
            host_redraw();
        }
        if (about_open) host_platform.wait(-1);
    }
    // The loop also ends when the window goes away, with this still set.
    about_open = 0;
    --modal_depth;
}
