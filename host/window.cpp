// The window: its size and placement, full screen, the menu with the program's
// commands (an in-window popup, opened by the right mouse button or Alt+Space,
// where the window has no system menu to hold them),
// and the handling of every window event.
#include <cstring>

#include "host/shell.h"

// Event handlers, the popup menu and startup share the state below. An open popup takes keys and
// mouse input before the game does, and both menu choices and shortcuts run through
// host_menu_command. A close request only sets close_pending; host_close_window does the teardown
// and sets quit_requested. Popup layout is recomputed from the output height for opening, hit
// testing and drawing, so these must use the same measuring functions.
int32_t fullscreen_on;
HostRect saved_placement;
int32_t saved_maximized;
// Tick of the last mouse movement, also set on entering full screen so that the hiding delay
// starts afresh.
uint32_t last_mouse_move;
int32_t cursor_hidden;
// hover is an index into menu_items, or -1 when no command is under the pointer or selected.
PopupMenu popup_menu = {0, 0, 0, -1};

// An id of 0 marks a separator, whose text is null, so loops must test id before touching text.
// '&' precedes the access letter and a tab separates the label from the shortcut shown at the
// right.
const MenuItem menu_items[kMenuItemCount] = {
    {kMenuFullscreen, "&Full screen\tAlt+Enter"},
    {0, nullptr},
    {kMenuInteger, "&Integer scaling"},
    {kMenuFit, "Fit to &window"},
    {kMenuAspect, "&4:3 monitor aspect"},
    {kMenuCrt, "&CRT scanlines"},
    {0, nullptr},
    {kMenuAbout, "&About\u2026"},
    {0, nullptr},
    // "O": the CRT item has the C.
    {kMenuClose, "Cl&ose\tAlt+F4"},
};

// A usable saved size wins; otherwise the largest multiple from 6 down to 2 that fits in 85% of
// the work area is taken, or 1 if none fits. With a 1920x1040 area and the 4:3 aspect, 85% is
// 1632x884, so height limits the factor to 3 and the result is 960x720.
void host_initial_client_size(const HostRect& work, int32_t frame_w, int32_t frame_h, int32_t* w, int32_t* h) {
    if (settings.window_w >= 320 && settings.window_h >= 200) {
        // A saved size larger than the monitor (a smaller monitor now) is clamped
        // to it, the window's frame counted: the whole window fits the work area.
        *w = settings.window_w;
        *h = settings.window_h;
        // Each dimension is clamped on its own, and only if the room left is at least 320 or 200;
        // below that the saved value stays. A saved 1600x1200 on a 1366x728 area with a 16x39
        // frame becomes 1350x689.
        int64_t room_w = int64_t{work.w} - frame_w, room_h = int64_t{work.h} - frame_h;
        if (room_w >= 320 && *w > room_w) *w = static_cast<int32_t>(room_w);
        if (room_h >= 200 && *h > room_h) *h = static_cast<int32_t>(room_h);
        return;
    }
    int64_t base = settings.aspect_4_3 ? 240 : 200;
    int64_t n = 1;
    for (int64_t f = 6; f >= 2; --f) {
        if (320 * f * 100 <= static_cast<int64_t>(work.w) * 85 &&
            base * f <= (static_cast<int64_t>(work.h) * 85) / 100) {
            n = f;
            break;
        }
    }
    *w = static_cast<int32_t>(320 * n);
    *h = static_cast<int32_t>(base * n);
}

// The window's outer position centred on the work area.
static void centre_on(const HostRect& work, int32_t outer_w, int32_t outer_h, HostRect* client) {
    // The work area's own origin is added because it need not be at 0, for example beside a
    // taskbar.
    client->x = static_cast<int32_t>(work.x + (static_cast<int64_t>(work.w) - outer_w) / 2);
    client->y = static_cast<int32_t>(work.y + (static_cast<int64_t>(work.h) - outer_h) / 2);
}

int32_t host_create_window() {
    HostRect work{0, 0, 1024, 768};
    host_platform.work_area(&work);
    int32_t fw = 0, fh = 0;
    host_platform.window_frame(&fw, &fh);
    HostRect client{};
    host_initial_client_size(work, fw, fh, &client.w, &client.h);
    bool placed = false;
    if (settings.window_w >= 320) {
        HostRect outer{settings.window_x, settings.window_y, client.w + fw, client.h + fh};
        // The saved position is used only if the whole outer rectangle, frame included, passes the
        // monitor test; otherwise the window is centred.
        if (host_platform.rect_on_monitor(outer)) {
            client.x = settings.window_x;
            client.y = settings.window_y;
            placed = true;
        }
    }
    if (!placed) centre_on(work, client.w + fw, client.h + fh, &client);
    if (!host_platform.window_create(kProgramTitle, client)) return 0;
    // Must be set before the full screen call below, since host_set_fullscreen returns at once
    // while window_open is 0.
    window_open = 1;
    host_apply_dark_mode(0);
    host_platform.window_show(settings.maximized);
    // Some window systems tell the frame's size only once the window is shown:
    // then the size is clamped (and a centred window centred) again with it.
    int32_t shown_fw = fw, shown_fh = fh;
    host_platform.window_frame(&shown_fw, &shown_fh);
    if (shown_fw != fw || shown_fh != fh) {
        HostRect again = client;
        host_initial_client_size(work, shown_fw, shown_fh, &again.w, &again.h);
        if (!placed) centre_on(work, again.w + shown_fw, again.h + shown_fh, &again);
        if (again.x != client.x || again.y != client.y || again.w != client.w || again.h != client.h)
            host_platform.window_set_placement(again, settings.maximized);
    }
    // Comes last, so that the placement saved for leaving full screen is the corrected windowed
    // one.
    if (settings.fullscreen) host_set_fullscreen(1);
    return 1;
}

void host_set_fullscreen(int32_t on) {
    // Any nonzero value becomes 1, so the comparison with fullscreen_on recognises a request for
    // the state already in force.
    on = on ? 1 : 0;
    if (on == fullscreen_on || !window_open) return;
    // The state shown (the menu's check, the saved setting) follows what the
    // window system did: a switch it refused leaves everything as it was.
    if (on) {
        // Read before the switch, while the window still has its windowed placement, but kept in
        // locals until the switch succeeds. If the placement can't be read, the client size alone
        // is used.
        HostRect placement{};
        int32_t maximized = 0;
        if (!host_platform.window_placement(&placement, &maximized)) {
            host_platform.window_client_size(&placement.w, &placement.h);
            maximized = 0;
        }
        if (!host_platform.window_set_fullscreen(1)) return;
        saved_placement = placement;
        saved_maximized = maximized;
        fullscreen_on = 1;
        last_mouse_move = host_platform.tick_ms();
    } else {
        if (!host_platform.window_set_fullscreen(0)) return;
        fullscreen_on = 0;
        host_platform.window_set_placement(saved_placement, saved_maximized);
        host_platform.window_set_title_dark(dark_mode);
        // host_cursor_timer does nothing outside full screen, so a cursor hidden there would stay
        // hidden over the window until the mouse moved.
        if (cursor_hidden) {
            cursor_hidden = 0;
            host_platform.set_cursor_visible(1);
        }
    }
}

int32_t host_menu_checked(int32_t id) {
    switch (id) {
    case kMenuFullscreen: return fullscreen_on;
    // Integer scaling and fit are two views of settings.fit, so exactly one of them is checked.
    case kMenuInteger: return !settings.fit;
    case kMenuFit: return settings.fit;
    case kMenuAspect: return settings.aspect_4_3;
    case kMenuCrt: return settings.crt;
    default: return 0;
    }
}

void host_menu_command(int32_t id) {
    switch (id) {
    case kMenuFullscreen: host_set_fullscreen(!fullscreen_on); break;
    case kMenuInteger: settings.fit = 0; break;
    case kMenuFit: settings.fit = 1; break;
    case kMenuAspect:
        settings.aspect_4_3 = !settings.aspect_4_3;
        kept_aspect = -1;
        break;
    case kMenuCrt:
        settings.crt = !settings.crt;
        kept_crt = -1;
        break;
    case kMenuAbout: host_about_run(); break;
    // Only a request: the window still exists when this returns, and the redraw below is skipped.
    case kMenuClose: close_pending = 1; return;
    default: return;
    }
    host_redraw();
}

void host_close_window() {
    if (!window_open) {
        quit_requested = 1;
        return;
    }
    popup_menu.open = 0;
    // Settings are written while the window still exists and window_open is still set.
    host_write_settings();
    host_platform.window_destroy();
    window_open = 0;
    quit_requested = 1;
}

void host_cursor_timer() {
    if (!fullscreen_on || cursor_hidden) return;
    // Unsigned subtraction keeps the delay right when a 32-bit tick count wraps: from 0xFFFFFF00
    // to 0x00000700 is 2048 ms, which hides the cursor.
    if (host_platform.tick_ms() - last_mouse_move >= 2001) {
        cursor_hidden = 1;
        host_platform.set_cursor_visible(0);
    }
}

// ---- The popup menu ----------------------------------------------------------------

static int32_t menu_scale() { return output_h >= 900 ? 2 : 1; }
static int32_t item_height(int32_t i, int32_t s) { return menu_items[i].id ? 16 * s : 7 * s; }

// The labels and the shortcuts form two columns, each as wide as its widest entry. At scale 1, a
// 100-pixel label and a 50-pixel shortcut give 28 + 100 + 24 + 50 + 8 = 210.
static int32_t menu_width(int32_t s) {
    int32_t widest_label = 0, widest_key = 0;
    for (const MenuItem& m : menu_items) {
        if (!m.id) continue;
        std::string text = m.text;
        size_t tab = text.find('\t');
        std::string label = text.substr(0, tab);
        int32_t lw = host_text_width(label.c_str(), s);
        if (lw > widest_label) widest_label = lw;
        if (tab != std::string::npos) {
            int32_t kw = host_text_width(text.c_str() + tab + 1, s);
            if (kw > widest_key) widest_key = kw;
        }
    }
    return (20 + 8) * s + widest_label + (widest_key ? 24 * s + widest_key : 0) + 8 * s;
}

// The starting 4 * s is the margin of 2 * s above and below the items. Seven commands and three
// separators at scale 1 give 4 + 112 + 21 = 137.
static int32_t menu_height(int32_t s) {
    int32_t h = 4 * s;
    for (int32_t i = 0; i < kMenuItemCount; ++i) h += item_height(i, s);
    return h;
}

void host_menu_open_at(int32_t x, int32_t y) {
    host_release_all_input();
    // A button held for the game is released with the rest; its release now goes
    // to the menu, so the capture it took ends here.
    host_platform.set_mouse_capture(0);
    int32_t s = menu_scale();
    int32_t w = menu_width(s), h = menu_height(s);
    // Right and bottom overflow is corrected first and negative values afterwards, so a menu
    // larger than the output still shows its top left corner. With a 640-wide output and a
    // 210-wide menu, x = 500 becomes 430.
    if (x + w > output_w) x = output_w - w;
    if (y + h > output_h) y = output_h - h;
    popup_menu.x = x < 0 ? 0 : x;
    popup_menu.y = y < 0 ? 0 : y;
    popup_menu.hover = -1;
    popup_menu.open = 1;
    host_redraw();
}

void host_menu_close() {
    if (!popup_menu.open) return;
    popup_menu.open = 0;
    host_redraw();
}

// Returns an index into menu_items, or -1 for a closed menu, a point outside, a margin or a
// separator. It walks the same item heights as host_draw_menu; a change to one needs the other.
int32_t host_menu_item_at(int32_t x, int32_t y) {
    if (!popup_menu.open) return -1;
    int32_t s = menu_scale();
    if (x < popup_menu.x || x >= popup_menu.x + menu_width(s)) return -1;
    int32_t top = popup_menu.y + 2 * s;
    for (int32_t i = 0; i < kMenuItemCount; ++i) {
        int32_t ih = item_height(i, s);
        if (y >= top && y < top + ih) return menu_items[i].id ? i : -1;
        top += ih;
    }
    return -1;
}

// The index must belong to a command, not a separator. The menu is closed before the command runs,
// so it is already gone while the about box is up.
static void menu_choose(int32_t index) {
    int32_t id = menu_items[index].id;
    popup_menu.open = 0;
    host_menu_command(id);
    // Needed for the close command, which returns without a redraw and would leave the menu on
    // screen.
    if (!popup_menu.open) host_redraw();
}

static void menu_step(int32_t direction) {
    int32_t i = popup_menu.hover;
    for (int32_t n = 0; n < kMenuItemCount; ++n) {
        // With nothing selected, Down starts at the first entry and Up at the last. Adding the
        // count keeps the remainder from going negative: Up from 0 gives (0 - 1 + 10) % 10 = 9.
        // Separators are stepped over, so Down from 0 lands on 2.
        i = i < 0 ? (direction > 0 ? 0 : kMenuItemCount - 1) : (i + direction + kMenuItemCount) % kMenuItemCount;
        if (menu_items[i].id) break;
    }
    popup_menu.hover = i;
    host_redraw();
}

// Keys while the menu is open: Up/Down move, Enter chooses, Esc closes, an
// access letter chooses its item.
static void menu_key(const HostEvent& e) {
    if (!e.pressed) return;
    switch (e.scan_index) {
    case 0x148: case 0x48: menu_step(-1); return;
    case 0x150: case 0x50: menu_step(1); return;
    case 0x1C: case 0x11C:
        if (popup_menu.hover >= 0) menu_choose(popup_menu.hover);
        return;
    case 0x01: host_menu_close(); return;
    // The combination that opened the menu also closes it; Space without Alt is ignored.
    case 0x39:
        if (e.alt) host_menu_close();
        return;
    default: break;
    }
    if (e.alt && e.scan_index == 0x3E) {  // Alt+F4 closes the window
        popup_menu.open = 0;
        close_pending = 1;
        return;
    }
    // Without a key_character function c stays 0 and the loop below doesn't run. Both sides are
    // folded to lower case and the first match wins, so access letters must be unique.
    uint32_t c = host_platform.key_character ? host_platform.key_character(e.scan_index) : 0;
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    for (int32_t i = 0; i < kMenuItemCount && c; ++i) {
        if (!menu_items[i].id) continue;
        const char* amp = std::strchr(menu_items[i].text, '&');
        uint32_t letter = amp ? static_cast<unsigned char>(amp[1]) : 0;
        if (letter >= 'A' && letter <= 'Z') letter += 'a' - 'A';
        if (letter == c) {
            menu_choose(i);
            return;
        }
    }
}

// Doesn't test popup_menu.open; that is left to the caller. Later fills cover earlier ones, so the
// order is edge, face, highlight, then marks and text.
void host_draw_menu(uint32_t* out, int32_t ow, int32_t oh) {
    int32_t s = menu_scale();
    int32_t w = menu_width(s), h = menu_height(s);
    const uint32_t face = dark_mode ? 0x2B2B2B : 0xF0F0F0;
    const uint32_t edge = dark_mode ? 0x5A5A5A : 0xA0A0A0;
    const uint32_t hot = dark_mode ? 0x414141 : 0x91C9F7;
    const uint32_t ink = dark_mode ? 0xFFFFFF : 0x000000;
    const uint32_t rule = dark_mode ? 0x5A5A5A : 0xC8C8C8;
    int32_t x0 = popup_menu.x, y0 = popup_menu.y;
    host_fill_rect(out, ow, oh, x0, y0, w, h, edge);
    host_fill_rect(out, ow, oh, x0 + s, y0 + s, w - 2 * s, h - 2 * s, face);
    int32_t top = y0 + 2 * s;
    for (int32_t i = 0; i < kMenuItemCount; ++i) {
        const MenuItem& m = menu_items[i];
        int32_t ih = item_height(i, s);
        if (!m.id) {
            host_fill_rect(out, ow, oh, x0 + 4 * s, top + 3 * s, w - 8 * s, s, rule);
            top += ih;
            continue;
        }
        if (i == popup_menu.hover) host_fill_rect(out, ow, oh, x0 + 2 * s, top, w - 4 * s, ih, hot);
        // Centres text taken as 7 * s high: at scale 1 in a 16-pixel item it starts 4 pixels down.
        int32_t ty = top + (ih - 7 * s) / 2;
        if (host_menu_checked(m.id)) {
            if (m.id == kMenuInteger || m.id == kMenuFit) {
                host_fill_rect(out, ow, oh, x0 + 8 * s, ty + 2 * s, 3 * s, 3 * s, ink);  // radio dot
            } else {
                // Three squares step down to the right, then five step up from there, forming the
                // short and long strokes.
                for (int32_t k = 0; k < 3; ++k)  // a check mark
                    host_fill_rect(out, ow, oh, x0 + (6 + k) * s, ty + (3 + k) * s, s, s, ink);
                for (int32_t k = 0; k < 5; ++k)
                    host_fill_rect(out, ow, oh, x0 + (9 + k) * s, ty + (4 - k) * s, s, s, ink);
            }
        }
        std::string text = m.text;
        size_t tab = text.find('\t');
        std::string label = text.substr(0, tab);
        // The access letter is underlined.
        size_t amp = label.find('&');
        std::string shown = label;
        if (amp != std::string::npos) shown.erase(amp, 1);
        int32_t lx = x0 + 20 * s;
        host_draw_text(out, ow, oh, lx, ty, shown.c_str(), ink, s);
        // With the '&' removed, its old index is that of the access letter, so the text before it
        // gives the underline's offset: "Cl&ose" is underlined after the width of "Cl". A trailing
        // '&' has no letter to underline.
        if (amp != std::string::npos && amp < shown.size()) {
            int32_t ux = lx + host_text_width(shown.substr(0, amp).c_str(), s);
            host_fill_rect(out, ow, oh, ux, ty + 8 * s, 5 * s, s, ink);
        }
        if (tab != std::string::npos) {
            const char* key = m.text + tab + 1;
            host_draw_text(out, ow, oh, x0 + w - 8 * s - host_text_width(key, s), ty, key, ink, s);
        }
        top += ih;
    }
}

// ---- Events --------------------------------------------------------------------------

static void key_down(const HostEvent& e) {
    bool enter = e.scan_index == 0x1C || e.scan_index == 0x11C;
    if (e.alt && enter) {
        // A held key must not toggle full screen over and over, but its repeats are still kept
        // from the game.
        if (!e.repeat) host_menu_command(kMenuFullscreen);
        return;
    }
    if (e.alt && e.scan_index == 0x3E) {
        close_pending = 1;
        return;
    }
    if (e.alt && e.scan_index == 0x39) {
        host_release_all_input();
        host_menu_open_at(0, 0);
        return;
    }
    host_key_event(e);
}

void host_handle_event(const HostEvent& e) {
    switch (e.kind) {
    case kEventClose: close_pending = 1; break;
    case kEventKey:
        // Releases go to the menu too and are dropped there; host_menu_open_at has already
        // released the game's input.
        if (popup_menu.open) menu_key(e);
        else if (e.pressed) key_down(e);
        else host_key_release(e);
        break;
    case kEventMouseMove:
        last_mouse_move = host_platform.tick_ms();
        if (cursor_hidden) {
            cursor_hidden = 0;
            host_platform.set_cursor_visible(1);
        }
        if (popup_menu.open) {
            int32_t item = host_menu_item_at(e.x, e.y);
            if (item != popup_menu.hover) {
                popup_menu.hover = item;
                host_redraw();
            }
            break;
        }
        host_mouse_event(e.x, e.y);
        break;
    case kEventMouseButton:
        if (popup_menu.open) {
            int32_t item = host_menu_item_at(e.x, e.y);
            // A command is chosen when the left button goes up over it, while a press outside
            // closes the menu. Releasing the right button that opened the menu outside any item
            // therefore leaves it open.
            if (e.button == kMouseLeft && !(e.buttons & kMouseLeft) && item >= 0) menu_choose(item);
            else if (item < 0 && (e.buttons & e.button)) {
                host_menu_close();
                if (e.button == kMouseRight) host_menu_open_at(e.x, e.y);
            }
            break;
        }
        if (e.button == kMouseRight && !host_platform.system_menu) {
            // The right button opens the menu; the game never reads it.
            if (e.buttons & kMouseRight) host_menu_open_at(e.x, e.y);
            break;
        }
        // Beside the system's own menu both buttons go to the game.
        mouse_buttons = e.buttons & (host_platform.system_menu ? kMouseLeft | kMouseRight : kMouseLeft);
        // Capture lasts while a button is held, so a release outside the window still arrives.
        host_platform.set_mouse_capture(mouse_buttons != 0);
        host_mouse_event(e.x, e.y);
        break;
    case kEventResized:
    case kEventExpose:
    case kEventMaximized:
        // A repaint request alone doesn't show that the window has left the minimized state.
        if (e.kind != kEventExpose) minimized = 0;
        // A new size can change the menu's scale and leave its position outside the output.
        if (popup_menu.open && e.kind == kEventResized) popup_menu.open = 0;
        host_redraw();
        break;
    case kEventRestored:
        minimized = 0;
        host_redraw();
        break;
    case kEventMinimized:
        minimized = 1;
        popup_menu.open = 0;
        host_audio_pause();
        break;
    case kEventFocusLost:
        popup_menu.open = 0;
        // Key releases made while another window has the focus don't arrive here, so held keys
        // would otherwise stay down.
        host_release_all_input();
        break;
    case kEventThemeChanged: host_apply_dark_mode(1); break;
    default: break;
    }
}
