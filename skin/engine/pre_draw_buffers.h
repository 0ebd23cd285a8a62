// The command button's pre-draw buffer, shared by the engine and its button painting route.
#pragma once

#include "skin/draw/handles.h"
#include "skin/engine/engine.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace skin {

// The DC the finished button goes to (the paint's own DC, borrowed), and one memory DC with a
// 32-bit top-down DIB section the size of the window. The face pass draws into it and is kept
// aside as plain pixels; the button's own painting then goes into the same DIB, and the face is
// put back wherever the button painted its face colour. A memory DC costs more to make under
// some display drivers than all the drawing of a paint, so one serves both passes.
struct cVantrelEngine::PreDrawBuffers {
    HDC window;
    int width;
    int height;
    UniqueMemoryDC dc;
    std::uint32_t* bits = nullptr;
    UniqueBitmap bitmap;
    SelectGuard selection;
    std::vector<std::uint32_t> face; // the face pass's pixels, row by row

    PreDrawBuffers(HDC target, int w, int h)
        : window(target), width(w), height(h), dc(CreateCompatibleDC(target)),
          bitmap(ColourBitmap(w, h, bits)), selection(SelectObjectGuard(dc.get(), bitmap.get())) {}

    // A buffer holds every colour the window can show: a 32-bit DIB section. (A bitmap made with
    // CreateCompatibleBitmap from a window DC is a device bitmap, which some display drivers
    // create and select only at many times the cost of a whole paint.)
    static HBITMAP ColourBitmap(int w, int h, std::uint32_t*& bits) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* memory = nullptr;
        HBITMAP made = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
        bits = made != nullptr ? static_cast<std::uint32_t*>(memory) : nullptr;
        return made;
    }

    bool Complete() const { return window != nullptr && dc && bitmap && bits != nullptr; }

    std::size_t Pixels() const {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }

    // Keeps the face pass's pixels before the button paints over them.
    void KeepFace() {
        GdiFlush();
        face.assign(bits, bits + Pixels());
    }

    // Puts the face back under the button's own painting: every pixel the button painted in the
    // face colour takes the face pass's pixel, every other pixel stays the button's.
    void ComposeFace(COLORREF buttonFace) {
        GdiFlush();
        // A BI_RGB pixel is 0x00RRGGBB, the other way round from a COLORREF.
        const std::uint32_t faceColour =
            (GetRValue(buttonFace) << 16) | (GetGValue(buttonFace) << 8) | GetBValue(buttonFace);
        const std::size_t n = Pixels();
        for (std::size_t i = 0; i < n; ++i)
            if ((bits[i] & 0x00FFFFFFu) == faceColour)
                bits[i] = face[i];
    }
};

} // namespace skin
