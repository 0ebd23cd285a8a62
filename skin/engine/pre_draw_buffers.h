// The command button's pre-draw buffers, shared by the engine and its button painting route.
#pragma once

#include "skin/draw/handles.h"
#include "skin/engine/engine.h"

#include <windows.h>

namespace skin {

// The window's DC and four memory DCs with their bitmaps, all the size of the window: mask
// (monochrome), work, own paint and skin (compatible with the window's DC).
struct cVantrelEngine::PreDrawBuffers {
    struct Buffer {
        UniqueMemoryDC dc;
        UniqueBitmap bitmap;
        SelectGuard selection;

        Buffer(HDC compatible, HBITMAP made)
            : dc(CreateCompatibleDC(compatible)), bitmap(made),
              selection(SelectObjectGuard(dc.get(), bitmap.get())) {}
        HDC get() const { return dc.get(); }
        // Members go in reverse order: the bitmap is selected out before either is deleted.
    };

    UniqueWindowDC window;
    int width;
    int height;
    Buffer mask;
    Buffer work;
    Buffer ownPaint;
    Buffer skin;

    PreDrawBuffers(HWND hwnd, int w, int h)
        : window(GetWindowDCGuard(hwnd)), width(w), height(h),
          mask(window.get(), CreateBitmap(w, h, 1, 1, nullptr)),
          work(window.get(), CreateCompatibleBitmap(window.get(), w, h)),
          ownPaint(window.get(), CreateCompatibleBitmap(window.get(), w, h)),
          skin(window.get(), CreateCompatibleBitmap(window.get(), w, h)) {}

    bool Complete() const {
        for (const Buffer* b : {&mask, &work, &ownPaint, &skin})
            if (!b->dc || !b->bitmap)
                return false;
        return static_cast<bool>(window);
    }
};

} // namespace skin
