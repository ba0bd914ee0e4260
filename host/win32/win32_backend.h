// What the Windows backend's files share: its state, and the parts one file
// uses from another. Only the backend's own files include it, each first (it
// sets the system headers' options).
#pragma once
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00
#endif
#include <windows.h>
#include <mmsystem.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <uxtheme.h>
#include <vssym32.h>
#include <xinput.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <string>

#include "host/shell.h"
#include "host/win32/win32.h"
#include "host/win32/win32_text.h"
#include "machine/host_interface.h"

namespace win32_backend {

constexpr const wchar_t* kClassName = L"Dravone64Window";
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kFullscreenStyle = WS_POPUP | WS_VISIBLE | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr UINT_PTR kTimerModal = 1;   // runs frames inside a menu or move/size loop
constexpr UINT_PTR kTimerCursor = 2;  // hides the resting cursor in full screen
constexpr DWORD kWakeMask = 0x1CFF;   // all input, plus touch and pointer input
constexpr int kHeaders = kAudioBuffers;

using XInputGetStateFn = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);
using SetAppModeFn = int(WINAPI*)(int);
using AllowDarkWindowFn = BOOL(WINAPI*)(HWND, BOOL);
using VoidFn = void(WINAPI*)();
using DwmSetAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
using OpenThemeDataFn = HTHEME(WINAPI*)(HWND, LPCWSTR);
using CloseThemeDataFn = HRESULT(WINAPI*)(HTHEME);
using DrawThemeBackgroundFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, const RECT*);
using SetWindowThemeFn = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);

struct Win32 {
    bool test_log = false;
    HINSTANCE instance = nullptr;
    HWND window = nullptr;
    bool class_registered = false;
    bool com_ready = false;
    std::deque<HostEvent> events;
    uint32_t buttons = 0;
    bool cursor_visible = true;
    bool in_modal_loop = false;
    bool was_minimized = false;
    bool fullscreen = false;
    int show_command = SW_SHOWDEFAULT;  // how the program was asked to show its window
    // The virtual key of each key's last press (by scan-code index), for the
    // layout's letter of that key.
    uint8_t pressed_vk[512] = {};
    uint64_t presents = 0;
    uint32_t shown_at = 0;  // tick at which the window was shown
    // The window's surface: a DIB section of the client's size, drawn into by
    // the shell and copied to the window at each present.
    HBITMAP surface = nullptr;
    HDC surface_dc = nullptr;
    HGDIOBJ surface_old = nullptr;
    uint32_t* surface_bits = nullptr;
    int32_t surface_w = 0, surface_h = 0;
    // Gamepad.
    XInputGetStateFn xinput_get_state = nullptr;
    // Audio.
    HWAVEOUT wave_out = nullptr;
    HANDLE wave_event = nullptr;
    // Header i plays the shell's buffer i; all twelve are prepared while the
    // device is open.
    WAVEHDR headers[kHeaders] = {};
    bool reset_since_write = false;  // a reset has marked every header done since the last write
    // A write was refused (the device was removed, its driver gone): the device
    // is reported lost, so that the shell closes it and opens the default one again.
    bool write_failed = false;
    // Figures for the test log.
    uint64_t written = 0, played = 0, resets = 0;
    // Theme.
    bool theme_ready = false;
    DWORD os_build = 0;
    SetAppModeFn set_app_mode = nullptr;
    AllowDarkWindowFn allow_dark_window = nullptr;
    VoidFn refresh_policy = nullptr;
    VoidFn flush_menus = nullptr;
    DwmSetAttributeFn dwm_set_attribute = nullptr;
    // Visual styles, for the About dialog's controls (loaded at run time).
    bool styles_ready = false;
    OpenThemeDataFn open_theme_data = nullptr;
    CloseThemeDataFn close_theme_data = nullptr;
    DrawThemeBackgroundFn draw_theme_background = nullptr;
    SetWindowThemeFn set_window_theme = nullptr;
    // The About dialog, while it is open.
    bool about_running = false;
    HBRUSH about_dialog_brush = nullptr;
    HBRUSH about_edit_brush = nullptr;
    HICON about_icon = nullptr;
};
extern Win32 w32;

// Time and waiting, and the settings folders (win32.cpp).
int64_t w_counter_now();
int64_t w_counter_frequency();
uint32_t w_tick_ms();
void w_wait(int32_t timeout_ms);
std::string w_exe_folder();
std::string w_config_home();

// Message boxes and the folder picker (win32_boxes.cpp).
int32_t w_message_box(const char* text, int32_t kind, int32_t owned, int32_t /*dark*/);
int32_t w_pick_folder(const char* title, std::string* folder);

// The theme (win32_theme.cpp).
void init_theme_api();
int32_t read_dark_setting();
int32_t w_theme_dark();
void w_window_set_title_dark(int32_t dark);
void w_open_url(const char* url);

// The About dialog (win32_about.cpp).
void w_about_dialog();

// Monitors, the window, its events and keys, and gamepads (win32_window.cpp).
int32_t w_work_area(HostRect* area);
int32_t w_rect_on_monitor(HostRect outer);
int32_t w_window_monitor(HostRect* bounds);
void w_window_frame(int32_t* w, int32_t* h);
int32_t w_window_create(const char* title, HostRect client);
void w_window_destroy();
void w_window_show(int32_t maximized);
void w_window_client_size(int32_t* w, int32_t* h);
int32_t w_window_placement(HostRect* normal, int32_t* maximized);
void w_window_set_placement(HostRect normal, int32_t maximized);
int32_t w_window_set_fullscreen(int32_t on);
void w_window_present(const uint32_t* pixels, int32_t w, int32_t h);
uint32_t* w_window_surface(int32_t w, int32_t h);
void w_window_present_surface();
void w_set_cursor_visible(int32_t visible);
void w_set_mouse_capture(int32_t on);
int32_t w_poll_event(HostEvent* e);
uint32_t w_key_character(uint32_t scan_index);
int32_t w_pad_load();
int32_t w_pad_get_state(int32_t slot, PadState* state);

// Audio (win32_audio.cpp).
void take_done_flags();
int32_t w_audio_open();
int32_t w_audio_write(AudioBuffer* buffer);
void w_audio_pause();
void w_audio_restart();
void w_audio_reset();
void w_audio_close();
int32_t w_audio_lost();
const char* w_audio_failure();

}  // namespace win32_backend
