// The desktop backend's message boxes (each shown by this program run again as
// a helper) and its folder picker.
#include "host/desktop/desktop_backend.h"

namespace desktop {

// ---- Message boxes and the folder picker ----------------------------------------

const char* kind_name(int32_t kind) {
    switch (kind) {
    case kBoxOkWarning: return "warning";
    case kBoxOkInformation: return "information";
    case kBoxOkError: return "error";
    default: return "question";
    }
}

// The colours of a message box in the light or dark theme, as the menu and the
// About box have them.
SDL_MessageBoxColorScheme box_colours(bool dark) {
    SDL_MessageBoxColorScheme c;
    auto set = [&](int i, uint32_t rgb) {
        c.colors[i] = {static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb)};
    };
    set(SDL_MESSAGEBOX_COLOR_BACKGROUND, dark ? 0x202020 : 0xF0F0F0);
    set(SDL_MESSAGEBOX_COLOR_TEXT, dark ? 0xFFFFFF : 0x000000);
    set(SDL_MESSAGEBOX_COLOR_BUTTON_BORDER, dark ? 0x646464 : 0xADADAD);
    set(SDL_MESSAGEBOX_COLOR_BUTTON_BACKGROUND, dark ? 0x3C3C3C : 0xE1E1E1);
    set(SDL_MESSAGEBOX_COLOR_BUTTON_SELECTED, dark ? 0x2D2D2D : 0xCCE4F7);
    return c;
}

// SDL's box never breaks a line, so a long path would make it wider than the
// screen: its text is broken to a width the screen holds. On X11 the box draws
// in a 12-point X font and is 30 pixels wider than its longest line; under a
// plain X server that font is the fixed one of 7 pixels a character (measured:
// 100 characters give a box of 730 pixels, 200 one of 1,430, whatever the
// letters). Other servers may find a fixed font of 9 pixels or a proportional
// one of the same size, so a character is taken as 10 pixels, and the box's
// padding and a window manager's frame as 64 pixels of the screen's width.
constexpr int32_t kBoxCharacterPixels = 10;
constexpr int32_t kBoxMarginPixels = 64;

// The line width, in characters, of a box on the display it opens on: its
// parent's, or without one the first display, on which SDL centres it. When
// SDL's video is not running, the width of a usual screen is taken.
uint32_t box_columns(SDL_Window* parent) {
    int index = parent ? SDL_GetWindowDisplayIndex(parent) : 0;
    SDL_Rect usable;
    int32_t width = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO) && index >= 0 && SDL_GetDisplayUsableBounds(index, &usable) == 0)
        width = usable.w;
    return host_box_columns(width, kBoxCharacterPixels, kBoxMarginPixels);
}

// Shows one box in this process and answers 1 for OK or Yes, 0 for No or a
// closed box, -1 when no box could be shown.
int show_box(const char* text, int32_t kind, bool dark, SDL_Window* parent) {
    uint32_t flags = kind == kBoxOkError ? SDL_MESSAGEBOX_ERROR
                     : kind == kBoxOkInformation ? SDL_MESSAGEBOX_INFORMATION
                                                 : SDL_MESSAGEBOX_WARNING;
    const SDL_MessageBoxColorScheme colours = box_colours(dark);
    const SDL_MessageBoxButtonData ok[1] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"}};
    const SDL_MessageBoxButtonData yes_no[2] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
    };
    bool question = kind == kBoxYesNoWarning;
    const std::string lines = host_wrap_box_text(text, box_columns(parent));
    SDL_MessageBoxData data = {flags, parent, kProgramTitle, lines.c_str(), question ? 2 : 1, question ? yes_no : ok,
                               &colours};
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) return -1;
    return pressed == 1 ? 1 : 0;
}

// A message box is shown by this program run again as a helper, so that the
// box can be closed from here when the program is asked to end while it is open
// (the window system's box has its own loop, which nothing else can leave).
int32_t d_message_box(const char* text, int32_t kind, int32_t owned, int32_t dark) {
    if (desk.test_log) {
        std::fprintf(stderr, "message box (%s%s): %s\n", kind_name(kind), dark ? ", dark" : "", text);
        std::fflush(stderr);
        return kind == kBoxYesNoWarning ? kBoxNo : kBoxYes;
    }
    if (desk.quit_signal) return kBoxNo;
    int answer = -1;
    if (!desk.exe_path.empty()) {
        int status = run_program({desk.exe_path, kBoxHelperOption, std::to_string(kind), dark ? "1" : "0", text},
                                 -1, nullptr, true);
        if (desk.quit_signal) return kBoxNo;
        answer = status == 0 ? 0 : status == 1 ? 1 : -1;
    }
    if (answer < 0) answer = show_box(text, kind, dark != 0, owned ? desk.window : nullptr);
    if (answer < 0) {
        std::fprintf(stderr, "%s\n", text);
        return kind == kBoxYesNoWarning ? kBoxNo : kBoxYes;
    }
    return answer == 1 ? kBoxYes : kBoxNo;
}

int32_t d_folder_picker_available() { return on_path("zenity") || on_path("kdialog") ? 1 : 0; }

int32_t d_pick_folder(const char* title, std::string* folder) {
    if (desk.test_log && d_folder_picker_available()) {
        std::fprintf(stderr, "folder picker: %s (answered: cancelled)\n", title);
        return kPickCancelled;
    }
    std::vector<std::string> args;
    if (on_path("zenity"))
        args = {"zenity", "--file-selection", "--directory", std::string("--title=") + title};
    else if (on_path("kdialog"))
        args = {"kdialog", "--title", title, "--getexistingdirectory"};
    else
        return kPickUnavailable;
    std::string out;
    if (run_program(args, -1, &out, true) != 0 || desk.quit_signal) return kPickCancelled;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    if (out.empty() || out[0] != '/') return kPickCancelled;
    *folder = out;
    return kPickChosen;
}

// The message-box helper's process; the box itself runs in a child of it (the
// window system's box is shown by a process of its own, or by a program).
pid_t box_helper_pid;

// The helper asked to end (the program ends the helper's process group when it
// is asked to quit while the box is open): the box's process ends too, and is
// reaped before the helper goes, so that nothing is left behind unreaped.
void box_helper_ended(int sig) {
    if (getpid() != box_helper_pid) _exit(128 + sig);  // the box's own process
    kill(0, sig);  // the whole group, should the helper alone have been asked
    int status;
    for (;;) {
        pid_t r = waitpid(-1, &status, 0);
        if (r < 0 && errno != EINTR) break;
    }
    _exit(128 + sig);
}

// The message-box helper: this program started with the helper option, a box
// kind, the theme and the text. Its exit status is the answer.
[[noreturn]] void message_box_helper(int argc, char** argv) {
    if (argc < 5) _exit(2);
    box_helper_pid = getpid();
    struct sigaction ended {};
    ended.sa_handler = box_helper_ended;
    sigemptyset(&ended.sa_mask);
    sigaction(SIGTERM, &ended, nullptr);
    sigaction(SIGINT, &ended, nullptr);
    // SDL's video tells the box's display (the first, where SDL then centres
    // the box): its width sets the lines'. Without it the box is still shown.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_Init(SDL_INIT_VIDEO);
    int answer = show_box(argv[4], std::atoi(argv[2]), argv[3][0] == '1', nullptr);
    _exit(answer < 0 ? 2 : answer);
}

}  // namespace desktop
