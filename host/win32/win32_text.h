// UTF-8 and UTF-16 texts for the Win32 calls.
#pragma once
#include <string>

std::wstring win32_wide(const std::string& text);
std::string win32_utf8(const wchar_t* text);
