// What differs between the 32-bit and the 64-bit program: pointers kept in window user data and
// window properties, window procedures, and structures that arrive by pointer in a message.
// Objects are placed at the top of the address space (above 4 GiB in the 64-bit program), so
// that a value cut to 32 bits anywhere on the way loses the object; message values carry their
// highest bits set.
#include "services/subclass.h"

#include "runtime/command_button.h"
#include "runtime/form.h"

#include "../services/probe.h"
#include "tests/support/pump.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <memory>
#include <new>
#include <utility>

using namespace runtime;
using namespace services;

namespace {

// One object at the highest free addresses of the process, owned through a shared_ptr (as
// subclass clients must be) whose deleter only ends its life; the memory goes with this owner.
template <class T> class High {
public:
    template <class... Args> explicit High(Args&&... args) {
        memory_ = VirtualAlloc(nullptr, sizeof(T), MEM_RESERVE | MEM_COMMIT | MEM_TOP_DOWN,
                               PAGE_READWRITE);
        if (memory_)
            object_.reset(new (memory_) T(std::forward<Args>(args)...), [](T* t) { t->~T(); });
    }
    ~High() {
        object_.reset();
        if (memory_)
            VirtualFree(memory_, 0, MEM_RELEASE);
    }
    High(const High&) = delete;
    High& operator=(const High&) = delete;

    T* get() const noexcept { return object_.get(); }
    T* operator->() const noexcept { return object_.get(); }
    T& operator*() const noexcept { return *object_; }

private:
    void* memory_ = nullptr;
    std::shared_ptr<T> object_;
};

// In the 64-bit program the object must lie where 32 bits cannot reach it, or the test proves
// nothing.
template <class T> void ExpectOutOf32BitReach(const High<T>& h) {
    ASSERT_NE(h.get(), nullptr);
    const auto address = reinterpret_cast<std::uintptr_t>(h.get());
    if constexpr (sizeof(void*) == 8) {
        ASSERT_GT(address, std::uintptr_t(0xFFFFFFFFu)) << "no memory above 4 GiB";
    }
    testing::Test::RecordProperty("object_address", std::to_string(address));
}

// A value with every high bit set, as wide as T.
template <class T> T HighBits(unsigned low) {
    return static_cast<T>(~static_cast<std::uintptr_t>(0xFFFF) | low);
}

TEST(Widths, FormsAndControlsAboveFourGiBAreFoundFromTheirWindowsAndGetTheirClicks) {
    High<Form> form(L"f");
    ExpectOutOf32BitReach(form);
    High<CommandButton> button(*form, L"Command1");
    ExpectOutOf32BitReach(button);
    int clicks = 0;
    button->OnClick = [&clicks] { ++clicks; };
    form->Load();
    ASSERT_NE(form->hWnd(), nullptr);
    EXPECT_EQ(Form::FromHandle(form->hWnd()), form.get());
    EXPECT_EQ(Control::FromHandle(button->hWnd()), button.get());
    // The button's notification reaches the button object through the form's user data and
    // the button's property: the form's procedure finds the control by its window.
    SendMessageW(form->hWnd(), WM_COMMAND, MAKEWPARAM(button->Id(), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button->hWnd()));
    EXPECT_EQ(clicks, 1);
    form->Unload();
    test::QuitPosted(); // the unloaded form ended its "program"
}

// Records the last message it was handed and answers it itself.
class Recorder : public ISubclass {
public:
    std::int32_t MsgResponse() override { return Consume; }
    void MsgResponse(std::int32_t) override {}
    LRESULT WindowProc(HWND, UINT m, WPARAM w, LPARAM l) override {
        message = m;
        wParam = w;
        lParam = l;
        if (m == WM_DRAWITEM) {
            item = *reinterpret_cast<const DRAWITEMSTRUCT*>(l);
            dcTypeDuringCall = GetObjectType(item.hDC);
            ++drawItems;
        }
        return HighBits<LRESULT>(0x77);
    }
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DRAWITEMSTRUCT item{};
    DWORD dcTypeDuringCall = 0;
    int drawItems = 0;
};

TEST(Widths, SubclassClientsAboveFourGiBAreKeptWholeInPropertiesAndGetWholeValues) {
    High<Form> form(L"f");
    form->Load();
    const HWND h = form->hWnd();
    const WNDPROC own = probe::CurrentProc(h);
    High<Recorder> first, second;
    ExpectOutOf32BitReach(first);
    ExpectOutOf32BitReach(second);
    constexpr UINT kMsg = WM_APP + 7;
    MSubclass::AttachMessage(first.get(), h, kMsg);
    MSubclass::AttachMessage(second.get(), h, kMsg);
    EXPECT_EQ(probe::ServiceProperties(h),
              probe::ExpectedProperties(h, own, {{kMsg, {first.get(), second.get()}}}));
    EXPECT_EQ(probe::CurrentProc(h), &MSubclass::ServiceWindowProc);

    const WPARAM w = HighBits<WPARAM>(0x12);
    const LPARAM l = HighBits<LPARAM>(0x34);
    EXPECT_EQ(SendMessageW(h, kMsg, w, l), HighBits<LRESULT>(0x77));
    for (Recorder* r : {first.get(), second.get()}) {
        EXPECT_EQ(r->message, kMsg);
        EXPECT_EQ(r->wParam, w);
        EXPECT_EQ(r->lParam, l);
    }

    MSubclass::DetachMessage(second.get(), h, kMsg);
    MSubclass::DetachMessage(first.get(), h, kMsg);
    EXPECT_TRUE(probe::ServiceProperties(h).empty());
    EXPECT_EQ(probe::CurrentProc(h), own);
    form->Unload();
    test::QuitPosted(); // the unloaded form ended its "program"
}

TEST(Widths, OwnerDrawControlsOnAFormHandTheirWholeDrawItemStructToASubclassClient) {
    struct Case {
        const char* what;
        const wchar_t* className;
        DWORD style;
        UINT ctlType;
    } cases[] = {
        {"list box", L"LISTBOX", LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, ODT_LISTBOX},
        {"combo box", L"COMBOBOX", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, ODT_COMBOBOX},
        {"button", L"BUTTON", BS_OWNERDRAW, ODT_BUTTON},
    };
    constexpr int kId = 0x4321;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form form(L"f");
        form.Load();
        const HWND child =
            CreateWindowExW(0, c.className, L"", WS_CHILD | WS_VISIBLE | c.style, 8, 8, 160, 120,
                            form.hWnd(), reinterpret_cast<HMENU>(INT_PTR(kId)), nullptr, nullptr);
        ASSERT_NE(child, nullptr);
        const ULONG_PTR data = HighBits<ULONG_PTR>(0x5A);
        if (c.ctlType == ODT_LISTBOX) {
            SendMessageW(child, LB_ADDSTRING, 0, 0);
            SendMessageW(child, LB_SETITEMDATA, 0, static_cast<LPARAM>(data));
        } else if (c.ctlType == ODT_COMBOBOX) {
            SendMessageW(child, CB_ADDSTRING, 0, 0);
            SendMessageW(child, CB_SETITEMDATA, 0, static_cast<LPARAM>(data));
            SendMessageW(child, CB_SETCURSEL, 0, 0);
        }
        High<Recorder> recorder;
        ExpectOutOf32BitReach(recorder);
        MSubclass::AttachMessage(recorder.get(), form.hWnd(), WM_DRAWITEM);
        ShowWindow(form.hWnd(), SW_SHOWNOACTIVATE);
        RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);

        ASSERT_GT(recorder->drawItems, 0);
        const DRAWITEMSTRUCT& d = recorder->item;
        EXPECT_EQ(recorder->wParam, WPARAM(kId));
        EXPECT_EQ(d.CtlType, c.ctlType);
        EXPECT_EQ(d.CtlID, UINT(kId));
        EXPECT_EQ(d.hwndItem, child);
        EXPECT_NE(d.hDC, nullptr);
        EXPECT_TRUE(recorder->dcTypeDuringCall == OBJ_DC || recorder->dcTypeDuringCall == OBJ_MEMDC)
            << recorder->dcTypeDuringCall;
        EXPECT_TRUE(d.itemAction & ODA_DRAWENTIRE);
        RECT client{}, expected{};
        GetClientRect(child, &client);
        if (c.ctlType == ODT_BUTTON) {
            expected = client;
        } else {
            EXPECT_EQ(d.itemID, 0u);
            EXPECT_EQ(d.itemData, data);
            if (c.ctlType == ODT_LISTBOX)
                SendMessageW(child, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&expected));
        }
        if (c.ctlType == ODT_COMBOBOX) {
            // The closed drop-down list draws its selection inside its own edit area.
            EXPECT_GE(d.rcItem.left, client.left);
            EXPECT_GE(d.rcItem.top, client.top);
            EXPECT_LE(d.rcItem.right, client.right);
            EXPECT_LE(d.rcItem.bottom, client.bottom);
            EXPECT_GT(d.rcItem.right - d.rcItem.left, 100);
            EXPECT_GT(d.rcItem.bottom - d.rcItem.top, 8);
        } else {
            EXPECT_EQ(d.rcItem.left, expected.left);
            EXPECT_EQ(d.rcItem.top, expected.top);
            EXPECT_EQ(d.rcItem.right, expected.right);
            EXPECT_EQ(d.rcItem.bottom, expected.bottom);
        }

        MSubclass::DetachMessage(recorder.get(), form.hWnd(), WM_DRAWITEM);
        form.Unload();
        test::QuitPosted(); // the unloaded form ended its "program"
    }
}

} // namespace
