/*
 * Counts the process's GDI objects, and when GetGuiResources reports zero it probes every handle
 * index instead.
 */
#include "tests/support/gdi_objects.h"

#include <windows.h>

namespace test {

long GdiObjects() {
    const DWORD reported = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (reported != 0)
        return static_cast<long>(reported);
    long live = 0;
    for (ULONG index = 1; index <= 0xFFFF; ++index)
        if (GetObjectType(ULongToHandle(index)) != 0)
            ++live;
    return live;
}

} // namespace test
