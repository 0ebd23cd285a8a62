// The command button's pre-draw buffers, shared by the engine and its button painting route.
#pragma once

#include "skin/draw/handles.h"
#include "skin/engine/engine.h"

#include <windows.h>

namespace skin {

// The DC the finished button goes to (the paint's own DC, borrowed), and three memory DCs with
// their bitmaps, all the size of the window: mask (monochrome), own paint and skin.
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

    HDC window;
    int width;
    int height;
    Buffer mask;
    Buffer ownPaint;
    Buffer skin;

    PreDrawBuffers(HDC target, int w, int h)
        : window(target), width(w), height(h), mask(window, CreateBitmap(w, h, 1, 1, nullptr)),
          ownPaint(window, ColourBitmap(w, h)), skin(window, ColourBitmap(w, h)) {}

    // A colour buffer holds every colour the window can show: a 32-bit DIB section. (A bitmap
    // made with CreateCompatibleBitmap from a window DC is a device bitmap, which some display
    // drivers create and select only at many times the cost of a whole paint.)
    static HBITMAP ColourBitmap(int w, int h) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    }

    bool Complete() const {
        for (const Buffer* b : {&mask, &ownPaint, &skin})
            if (!b->dc || !b->bitmap)
                return false;
        return window != nullptr;
    }
};

} // namespace skin
