/*
 * Converts text between UTF-8 and UTF-16, asking the system for the length first and then filling
 * a string of that size; empty or unconvertible text gives an empty string.
 */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "host/win32/win32_text.h"

std::wstring win32_wide(const std::string& text) {
    if (text.empty()) return std::wstring();
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), w.data(), n);
    return w;
}

std::string win32_utf8(const wchar_t* text) {
    if (!text || !text[0]) return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return std::string();
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, s.data(), n, nullptr, nullptr);
    // The count includes the terminating null: "abc" gives n = 4 and is cut to 3.
    s.resize(static_cast<size_t>(n - 1));
    return s;
}
