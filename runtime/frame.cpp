// Frames.
#include "runtime/frame.h"

#include "runtime/handles.h"

#include <algorithm>

namespace runtime {

namespace {
// The caption starts this many pixels from the frame's left edge.
constexpr int kCaptionIndent = 8;
} // namespace

Frame::Frame(Container& parent, std::wstring name) : HostingControl(parent, std::move(name)) {
    // The frame starts with its parent's font.
    SetFont(parent.Font());
}

void Frame::CreateWindowIn(HWND parent) {
    // Tab and Shift+Tab step into the frame's controls.
    if (CreateChildWindow(ControlKind::Frame, parent, caption_.c_str(),
                          WS_CLIPSIBLINGS | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT)) {
        // The hosted controls' windows are created only after the frame's window exists, because
        // that window is their parent.
        CreateControlWindows();
    }
}

void Frame::Redraw() const {
    if (HWND window = hWnd()) {
        // TRUE erases the background as well, so a changed caption or border leaves no old pixels
        // behind.
        InvalidateRect(window, nullptr, TRUE);
    }
}

void Frame::SetCaption(std::wstring caption) {
    caption_ = std::move(caption);
    if (HWND window = hWnd()) {
        SetWindowTextW(window, caption_.c_str());
    }
    Redraw();
}

void Frame::SetBorderStyle(std::int32_t style) {
    // Any nonzero value becomes 1, so 2 or -1 gives the etched border.
    borderStyle_ = style == 0 ? 0 : 1;
    Redraw();
}

void Frame::SetForeColor(OleColor color) {
    foreColor_ = color;
    Redraw();
}

bool Frame::OnHitTest(POINT, LRESULT& result) {
    result = HTCLIENT;
    return true;
}

void Frame::PaintSurface(HDC dc, const RECT& clip) const {
    // The whole clip area is filled first. The brush is deleted when the function returns.
    const UniqueBrush back(CreateSolidBrush(TranslateColor(BackColor())));
    FillRect(dc, &clip, back.get());
    const SIZE size = ClientPixels();
    // The caption's font is selected before the text metrics are read, so tmHeight matches the
    // caption. The previous font is selected back on return.
    const SelectGuard font = SelectObjectGuard(dc, Font()->Handle());
    if (borderStyle_ == 1) {
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        // The top edge runs through the middle of the caption's line.
        RECT edge{0, tm.tmHeight / 2, size.cx, size.cy};
        DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
        if (!caption_.empty()) {
            RECT text{kCaptionIndent, 0, size.cx - kCaptionIndent, tm.tmHeight};
            RECT measured = text;
            DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &measured,
                      DT_SINGLELINE | DT_LEFT | DT_TOP | DT_CALCRECT);
            // The gap ends 2 pixels past the measured text, but never beyond the indented right
            // limit. For example, text measured to x 60 clears 8 to 62.
            text.right = std::min(text.right, measured.right + 2);
            FillRect(dc, &text, back.get()); // the gap in the edge
            // The transparent mode lets the gap's fill show behind the text.
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, Enabled() ? TranslateColor(foreColor_) : GetSysColor(COLOR_GRAYTEXT));
            text.left += 1;
            DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &text,
                      DT_SINGLELINE | DT_LEFT | DT_TOP);
        }
    }
    // Windowless controls are drawn last, over the border and caption.
    DrawWindowlessControls(dc);
}

using R = Rows<Frame>;
constexpr auto kRows = JoinRows(
    std::array{
        R::String<&Frame::Caption, &Frame::SetCaption>(L"Caption"),
        R::Int32<&Frame::BorderStyle, &Frame::SetBorderStyle>(L"BorderStyle"),
    },
    kColorRows<Frame>);
// HostingControl's table is given as the next table after these rows.
constinit const PropertyTable Frame::kProperties{kRows, &HostingControl::kProperties};

} // namespace runtime
