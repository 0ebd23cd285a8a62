// How engines serve a command button: its own paint in two passes with the pre-draw buffer, so
// that the button's own caption, picture and focus rectangle lie on top of the XP face
// (cButtonXP).
#include "skin/engine/served.h"

#include "services/subclass.h"
#include "skin/draw/handles.h"
#include "skin/engine/route_support.h"
#include "skin/painters/button_xp.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace skin {

namespace {

// The DC the finished button goes to (the paint's own DC, borrowed), and one memory DC with a
// 32-bit top-down DIB section the size of the window. The face pass draws into it and is kept
// aside as plain pixels; the button's own painting then goes into the same DIB, and the face is
// put back wherever the button painted its face colour. A memory DC costs more to make under
// some display drivers than all the drawing of a paint, so one serves both passes.
struct PreDrawBuffers {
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

// Which pass the route draws: the face into the buffer, or the border over the button.
struct ButtonPass final : KindState {
    bool preDraw = false;
};

void PaintButton(Served& served, HDC dc, const runtime::Control*) {
    const auto buttonState = SendMessageW(served.window, BM_GETSTATE, 0, 0);
    auto painter = routes::On<cButtonXP>(dc, served.window);
    painter.Enabled = Flag(served.WindowEnabled());
    painter.Focused = Flag(served.focused);
    painter.Over = Flag(served.over);
    painter.Down = Flag((buttonState & (BST_CHECKED | BST_PUSHED)) != 0);
    painter.ColorScheme = served.scheme;
    painter.PreDraw = Flag(served.KindStateAs<ButtonPass>().preDraw);
    painter.DrawButtonXP();
}

// The buffers of an enabled button's paint, or none when they cannot be made: the paint then
// goes on as a direct pass.
std::unique_ptr<PreDrawBuffers> MakeBuffers(HWND window, HDC target) {
    RECT rect{};
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return nullptr;
    auto buffers = std::make_unique<PreDrawBuffers>(target, width, height);
    return buffers->Complete() ? std::move(buffers) : nullptr;
}

// The button's own picture is painted once, into the buffer, rather than once on the window
// and again into the buffer.
LRESULT PaintOwnButton(Served& served, WPARAM wParam, LPARAM lParam) {
    using services::MSubclass::CallOldWindowProc;
    const HWND window = served.window;
    if (!served.WindowEnabled()) {
        const LRESULT result = CallOldWindowProc(window, WM_PAINT, wParam, lParam);
        served.DrawControl(); // a direct border pass over the button's own painting
        return result;
    }
    const UniquePaintDC paint = BeginPaintGuard(window); // validates the update region
    const HDC target = paint.get().ps.hdc;
    const std::unique_ptr<PreDrawBuffers> buffers = MakeBuffers(window, target);
    if (buffers == nullptr) { // the button paints itself, the border pass goes over it
        CallOldWindowProc(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(target), PRF_CLIENT);
        served.DrawControl();
        return 0;
    }
    ButtonPass& pass = served.KindStateAs<ButtonPass>();
    served.paintDc = buffers->dc.get(); // both passes go to the buffer
    pass.preDraw = true;
    served.DrawControl();
    buffers->KeepFace();
    const LRESULT result =
        CallOldWindowProc(window, WM_PAINT, reinterpret_cast<WPARAM>(buffers->dc.get()), lParam);
    pass.preDraw = false;
    buffers->ComposeFace(GetSysColor(COLOR_BTNFACE));
    // The border pass goes over the composed picture still in the buffer, so the window gets
    // the finished button in one copy: drawing on a window DC costs a display update each time.
    served.DrawControl();
    served.paintDc = nullptr;
    BitBlt(target, 0, 0, buffers->width, buffers->height, buffers->dc.get(), 0, 0, SRCCOPY);
    return result;
}

constexpr HoverRule kButtonHover{&MoveButton, &TickHot, &LeaveRedraw, &ReleaseInvalidate};

} // namespace

const Serving kButtonServing{.prepare = &PrepareNothing,
                             .hover = &kButtonHover,
                             .paint = {PaintRoute{&PaintButton}},
                             .makeState = &MakeState<ButtonPass>,
                             .ownPaint = &PaintOwnButton};

} // namespace skin
