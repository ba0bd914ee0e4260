// A check of the Windows program's letter keys, run under the smoke test: the
// layout's letter comes from the virtual key the key's message carries (not
// from one worked out again from its scan code), Ctrl and Alt held do not
// change it, and a keyboard state that cannot be read leaves the key where
// the table puts it (no letter). Prints each failure and ends with exit code
// 0 when all cases hold, else 1.
#include <cstdio>
#include <string>

#include "host/win32/win32.h"

static int failures = 0;

static void check(bool ok, const std::string& what) {
    if (ok) return;
    std::printf("FAIL: %s\n", what.c_str());
    ++failures;
}

static BOOL WINAPI state_unreadable(PBYTE) { return FALSE; }
static BOOL WINAPI state_plain(PBYTE state) {
    for (int i = 0; i < 256; ++i) state[i] = 0;
    return TRUE;
}
static BOOL WINAPI state_ctrl_alt(PBYTE state) {
    state_plain(state);
    for (int k : {VK_CONTROL, VK_MENU, VK_LCONTROL, VK_LMENU}) state[k] = 0x80;
    return TRUE;
}

int main() {
    HKL us = LoadKeyboardLayoutW(L"00000409", 0);
    // The key at the Q position (scan code 0x10) whose message says 'A', as
    // on a layout that puts A there: the message's key gives the letter.
    uint32_t c = win32_layout_character('A', 0x10, us, state_plain);
    check(c == 'a', "the message's virtual key A at scan code 0x10 gives 'a' (got " + std::to_string(c) + ")");
    c = win32_layout_character('Q', 0x10, us, state_plain);
    check(c == 'q', "virtual key Q at scan code 0x10 gives 'q' (got " + std::to_string(c) + ")");
    c = win32_layout_character('A', 0x1E, us, state_ctrl_alt);
    check(c == 'a', "Ctrl and Alt held: A still gives 'a' (got " + std::to_string(c) + ")");
    c = win32_layout_character('A', 0x1E, us, state_unreadable);
    check(c == 0, "an unreadable keyboard state gives no letter (got " + std::to_string(c) + ")");
    c = win32_layout_character(0, 0x1E, us, state_plain);
    check(c == 0, "no virtual key gives no letter (got " + std::to_string(c) + ")");
    c = win32_layout_character(VK_OEM_2, 0x35, us, state_plain);
    check(c == '/', "the slash key gives '/' (got " + std::to_string(c) + ")");
    std::printf("%s\n", failures ? "keys check: failed" : "keys check: all passed");
    return failures ? 1 : 0;
}
