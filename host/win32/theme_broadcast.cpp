// Tells every top-level window that the app theme setting has changed, as the
// system does when the user switches between light and dark apps: used by the
// smoke test after it has changed the setting in the registry.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

int main() {
    DWORD_PTR result = 0;
    LRESULT sent = SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                                       reinterpret_cast<LPARAM>(L"ImmersiveColorSet"), SMTO_ABORTIFHUNG, 5000,
                                       &result);
    return sent ? 0 : 1;
}
