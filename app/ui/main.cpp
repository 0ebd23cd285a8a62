// The program: the main window is the start-up object; the program ends when its last window
// is unloaded.
#include "app/ui/main_window.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    主窗口 window;
    window.Show();
    return runtime::RunMessageLoop();
}
