// A stand-in for the archiver that runs until the test lets it end: it appends a line "run" to
// "archiver-runs.txt" in the current folder, then waits until a file "archiver-may-end"
// appears there (for at most a minute) and exits with 0.
#include <windows.h>

int main() {
    HANDLE log = CreateFileW(L"archiver-runs.txt", FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE)
        return 2;
    DWORD written = 0;
    WriteFile(log, "run\n", 4, &written, nullptr);
    CloseHandle(log);
    for (int i = 0; i < 3000 && GetFileAttributesW(L"archiver-may-end") == INVALID_FILE_ATTRIBUTES;
         ++i)
        Sleep(20);
    return 0;
}
