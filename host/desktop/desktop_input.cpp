// The desktop backend's events (the window's, the keys' and the mouse's) and
// its game controllers.
#include "host/desktop/desktop_backend.h"

namespace desktop {

// ---- Events ----------------------------------------------------------------------------

uint32_t button_bit(uint8_t sdl_button) {
    // Other buttons give 0, which translate() drops, so they neither change desk.buttons nor reach
    // the caller.
    return sdl_button == SDL_BUTTON_LEFT ? kMouseLeft : sdl_button == SDL_BUTTON_RIGHT ? kMouseRight : 0;
}

// Fills *e and answers true when the caller has something to handle. False means the event ends
// here, perhaps after changing shared state, and d_poll_event() takes the next one.
bool translate(const SDL_Event& s, HostEvent* e) {
    *e = HostEvent{};
    switch (s.type) {
    case SDL_QUIT: e->kind = kEventClose; return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        e->kind = kEventKey;
        e->pressed = s.type == SDL_KEYDOWN;
        e->repeat = s.key.repeat != 0;
        e->alt = (s.key.keysym.mod & KMOD_ALT) != 0;
        e->pause = s.key.keysym.scancode == SDL_SCANCODE_PAUSE;
        e->scan_index = e->pause ? 0x45 : host_usb_to_scan_index(s.key.keysym.scancode);
        return true;
    case SDL_MOUSEMOTION:
        e->kind = kEventMouseMove;
        e->x = s.motion.x;
        e->y = s.motion.y;
        // The mask comes from the tracked buttons, so a move agrees with the button events already
        // translated.
        e->buttons = desk.buttons;
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        uint32_t bit = button_bit(s.button.button);
        if (!bit) return false;
        // The mask changes before it is copied into the event: a right press with left held
        // reports both bits, and the right release reports left alone.
        if (s.type == SDL_MOUSEBUTTONDOWN) desk.buttons |= bit;
        else desk.buttons &= ~bit;
        e->kind = kEventMouseButton;
        e->x = s.button.x;
        e->y = s.button.y;
        e->button = bit;
        e->buttons = desk.buttons;
        return true;
    }
    case SDL_MOUSEWHEEL:
        e->kind = kEventMouseWheel;
        // A flipped wheel has its sign reversed by the system; negating it (-1 becomes 1) gives
        // one physical turn the same sign either way.
        e->wheel = s.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -s.wheel.y : s.wheel.y;
        // The wheel event's own x and y are scroll amounts, so the pointer's position is asked for
        // separately.
        SDL_GetMouseState(&e->x, &e->y);
        return true;
    case SDL_AUDIODEVICEREMOVED:
        // Only the flag is raised here; the device stays open and no event is handed out.
        if (!s.adevice.iscapture && s.adevice.which == desk.audio) desk.audio_gone = true;
        return false;
    case SDL_WINDOWEVENT:
        switch (s.window.event) {
        case SDL_WINDOWEVENT_CLOSE: e->kind = kEventClose; return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            note_normal_rect();
            e->kind = kEventResized;
            // For a resize, x and y carry the new width and height, not a position.
            e->x = s.window.data1;
            e->y = s.window.data2;
            return true;
        case SDL_WINDOWEVENT_MOVED:
            note_normal_rect();
            e->kind = kEventMoved;
            e->x = s.window.data1;
            e->y = s.window.data2;
            return true;
        case SDL_WINDOWEVENT_MINIMIZED: e->kind = kEventMinimized; return true;
        case SDL_WINDOWEVENT_MAXIMIZED: e->kind = kEventMaximized; return true;
        case SDL_WINDOWEVENT_RESTORED: e->kind = kEventRestored; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: e->kind = kEventFocusLost; return true;
        // The desktop sends no notice when its light or dark choice changes; it is
        // read again (in the background) whenever the window comes back to the front.
        case SDL_WINDOWEVENT_FOCUS_GAINED: theme_request(); return false;
        case SDL_WINDOWEVENT_EXPOSED: e->kind = kEventExpose; return true;
        default: return false;
        }
    default:
        // The wake event's number is a variable, so it cannot be a case label. Its arrival only
        // clears the pending mark.
        if (s.type == desk.wake_event) desk.wake_pending = false;
        return false;
    }
}

int32_t d_quit_signalled() { return desk.quit_signal ? 1 : 0; }

// Hands out one event per call: the quit signal first, then a theme change, then SDL's queue. The
// first two work without video. On 0, *e holds nothing meaningful.
int32_t d_poll_event(HostEvent* e) {
    if (!desk.helpers.empty()) reap_helpers();
    // quit_signal stays set, so close_reported keeps the close from being handed out at every
    // call.
    if (desk.quit_signal && !desk.close_reported) {
        desk.close_reported = true;
        *e = HostEvent{};
        e->kind = kEventClose;
        return 1;
    }
    // Reading and clearing in one step loses no answer that arrives meanwhile; two reads finished
    // between polls give one event.
    if (theme.changed.exchange(false)) {
        *e = HostEvent{};
        e->kind = kEventThemeChanged;
        return 1;
    }
    if (!desk.video) return 0;
    SDL_Event s;
    while (SDL_PollEvent(&s))
        if (translate(s, e)) return 1;
    return 0;
}

uint32_t d_key_character(uint32_t scan_index) {
    uint32_t usb = host_scan_index_to_usb(scan_index);
    if (!usb) return 0;
    SDL_Keycode k = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(usb));
    // Printable keys have their character as key code; everything else has the
    // scan-code mask bit or is a control character.
    if (k >= 32 && k < 127) return static_cast<uint32_t>(k);
    // Accepts letters such as 0xE9; F1 (0x4000003A) carries the mask bit and Delete (127) lies
    // between the ranges, so both give 0.
    if (k >= 0xA0 && k < 0x40000000) return static_cast<uint32_t>(k);
    return 0;
}

// ---- Game controllers --------------------------------------------------------------

int32_t d_pad_load() {
    return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0 ? 1 : 0;
}

// Negating -32768 gives 32768, one more than int16_t holds, so it becomes 32767.
int16_t flip_axis(int16_t v) { return v == -32768 ? 32767 : static_cast<int16_t>(-v); }

// Answers 0 on success and 1 when the slot has no usable pad, leaving *state untouched then. Pads
// are opened on first use and kept in desk.pads.
int32_t d_pad_get_state(int32_t slot, PadState* state) {
    if (slot < 0 || slot > 3) return 1;
    SDL_GameController*& pad = desk.pads[slot];
    // An unplugged pad is closed first, so this same call can open whatever now has that index.
    if (pad && !SDL_GameControllerGetAttached(pad)) {
        SDL_GameControllerClose(pad);
        pad = nullptr;
    }
    if (!pad) {
        if (slot >= SDL_NumJoysticks() || !SDL_IsGameController(slot)) return 1;
        pad = SDL_GameControllerOpen(slot);
        if (!pad) return 1;
    }
    uint16_t b = 0;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP)) b |= 0x0001;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) b |= 0x0002;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) b |= 0x0004;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) b |= 0x0008;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A)) b |= 0x1000;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_B)) b |= 0x2000;
    state->buttons = b;
    state->stick_x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    // Up is positive in the pad state, as the stick rules take it.
    state->stick_y = flip_axis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    return 0;
}

}  // namespace desktop
