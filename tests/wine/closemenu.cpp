// SPDX-License-Identifier: MIT
// Waits for the program's menu window to appear, then closes it as its
// close button would, which ends the program. Exits 0 once it was found and
// closed (only found, with --leave-open), 1 if it did not appear in time.
// Usage: closemenu [SECONDS [--leave-open]]

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

const wchar_t menuCaption[] = L"\u5fc3\u7406\u6e2c\u9a57"; // 心理測驗

BOOL CALLBACK findMenu(HWND window, LPARAM found)
{
    wchar_t caption[64] {};
    GetWindowTextW(window, caption, 64);
    if (IsWindowVisible(window) && !GetWindow(window, GW_OWNER)
        && std::wcscmp(caption, menuCaption) == 0) {
        *reinterpret_cast<HWND *>(found) = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

int main(int argc, char *argv[])
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    const bool leaveOpen = argc > 2 && std::strcmp(argv[2], "--leave-open") == 0;
    for (int waited = 0; waited < seconds * 10; ++waited) {
        HWND menu = nullptr;
        EnumWindows(findMenu, reinterpret_cast<LPARAM>(&menu));
        if (menu) {
            std::puts("closemenu: the menu window is on screen");
            if (!leaveOpen)
                PostMessageW(menu, WM_CLOSE, 0, 0);
            return 0;
        }
        Sleep(100);
    }
    std::puts("closemenu: no menu window appeared");
    return 1;
}
