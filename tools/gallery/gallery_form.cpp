// The skin gallery's form and its property page window.
#include "tools/gallery/gallery_form.h"

#include "runtime/common_dialog.h"
#include "runtime/units.h"

#include <map>
#include <utility>

namespace gallery {

namespace {

// The layout is drawn up in pixels at 96 dots per inch; the form measures in twips.
constexpr double Tw(int pixels) {
    // There are 15 twips per pixel at 96 dots per inch, so Tw(840) is 12600.
    return pixels * 15.0;
}

void Place(runtime::Control& control, int left, int top, int width, int height) {
    control.Move(Tw(left), Tw(top), Tw(width), Tw(height));
}

// Indexed by scheme - 1; SchemeName guards the range.
constexpr std::array<std::wstring_view, 4> kSchemeNames = {L"系统 System", L"蓝 Blue",
                                                           L"橄榄绿 Olive", L"银 Silver"};

// Thread timers carry the deferred actions: WM_TIMER comes after every posted message and paint
// waiting in the queue.
std::map<UINT_PTR, std::function<void()>>& Pending() {
    // Keyed by the id SetTimer returns; an entry lives from Later until its timer first fires.
    static std::map<UINT_PTR, std::function<void()>> pending;
    return pending;
}

void CALLBACK RunPending(HWND, UINT, UINT_PTR id, DWORD) {
    // Thread timers repeat until killed, so each action runs only once.
    KillTimer(nullptr, id);
    auto& pending = Pending();
    const auto it = pending.find(id);
    if (it == pending.end())
        return;
    // The action is moved out and its entry erased before it runs. An action that calls Later, or
    // gets a reused id, then cannot disturb the map entry in use.
    std::function<void()> action = std::move(it->second);
    pending.erase(it);
    action();
}

constexpr wchar_t kPageWindowClass[] = L"SkinGalleryPage";
constexpr int kOkId = IDOK;
constexpr int kCancelId = IDCANCEL;
constexpr int kApplyId = 0x3021;

} // namespace

std::wstring_view SchemeName(std::int32_t scheme) noexcept {
    // Only 1 to 4 name a scheme; any other number shows as "?".
    if (scheme < 1 || scheme > 4)
        return L"?";
    return kSchemeNames[static_cast<std::size_t>(scheme - 1)];
}

void Later(std::function<void()> action) {
    // A null window with id 0 gives a fresh id for each call. The timer can fire only while this
    // thread dispatches, so the entry is stored before it runs. If SetTimer fails, the action is
    // dropped.
    if (const UINT_PTR id = SetTimer(nullptr, 0, 0, &RunPending))
        Pending()[id] = std::move(action);
}

// --- The form ----------------------------------------------------------------------------------

GalleryForm::GalleryForm(Options options)
    : Form(L"Gallery"), Vantrel1(*this, L"Vantrel1"), CmdConfirm(*this, L"CmdConfirm"),
      CmdOptions(*this, L"CmdOptions"), CmdDisabled(*this, L"CmdDisabled"),
      ChkChecked(*this, L"ChkChecked"), ChkPlain(*this, L"ChkPlain"),
      ChkDisabled(*this, L"ChkDisabled"), ChkRight(*this, L"ChkRight"), ChkGrey(*this, L"ChkGrey"),
      OptAlpha(*this, L"OptAlpha"), OptBeta(*this, L"OptBeta"), OptGamma(*this, L"OptGamma"),
      FraGroup(*this, L"FraGroup"), OptSmall(FraGroup, L"OptSmall"),
      OptLarge(FraGroup, L"OptLarge"), OptOff(FraGroup, L"OptOff"),
      FraDisabled(*this, L"FraDisabled"), ChkInside(FraDisabled, L"ChkInside"),
      TxtText(*this, L"TxtText"), TxtDisabled(*this, L"TxtDisabled"), CboText(*this, L"CboText"),
      CboDisabled(*this, L"CboDisabled"), LstItems(*this, L"LstItems"),
      LstDisabled(*this, L"LstDisabled"), ImgCombo(*this, L"ImgCombo"),
      ImgDisabled(*this, L"ImgDisabled"), AdoRecords(*this, L"AdoRecords"),
      AdoDisabled(*this, L"AdoDisabled"), PrgBlocks(*this, L"PrgBlocks"),
      PrgSmooth(*this, L"PrgSmooth"), PrgVertical(*this, L"PrgVertical"),
      SldHorizontal(*this, L"SldHorizontal"), SldDisabled(*this, L"SldDisabled"),
      SldVertical(*this, L"SldVertical"), TabGeneral(*this, L"TabGeneral"),
      LvwFiles(*this, L"LvwFiles"), DrvDrives(*this, L"DrvDrives"),
      DrvDisabled(*this, L"DrvDisabled"), DirFolders(*this, L"DirFolders"),
      FilFiles(*this, L"FilFiles"), FraScheme(*this, L"FraScheme"),
      OptScheme1(FraScheme, L"OptScheme1"), OptScheme2(FraScheme, L"OptScheme2"),
      OptScheme3(FraScheme, L"OptScheme3"), OptScheme4(FraScheme, L"OptScheme4"),
      CmdPage(*this, L"CmdPage"), CmdColour(*this, L"CmdColour"), CmdFile(*this, L"CmdFile"),
      PicBox(*this, L"PicBox"), LblInPicture(PicBox, L"LblInPicture"),
      SbrStatus(*this, L"SbrStatus"), options_(options) {
    Caption = kCaption;
    DesignTime = options_.design;
    ClientWidth = Tw(840);
    ClientHeight = Tw(606);
    SetFont(runtime::MakeFont(L"宋体", 9, GB2312_CHARSET));

    // The host's settings as a form stores them: the scheme, and IDE in design mode.
    hostBag_.WriteProperty(L"ColorScheme", runtime::Variant(options_.scheme),
                           runtime::Variant(std::int32_t{0}));
    hostBag_.WriteProperty(L"IDE", runtime::Variant(options_.design), runtime::Variant(false));
    Vantrel1.SetStoredProperties(hostBag_);

    PlaceControls();
    // The handlers below are assigned only after FillControls, so the values set there, the
    // initial scheme button included, raise no Click.
    FillControls();

    OnLoad = [this] { Form_Load(); };
    for (std::int32_t scheme = 1; scheme <= 4; ++scheme)
        SchemeButton(scheme).OnClick = [this, scheme] {
            // Setting the button of the scheme just taken raises its Click too: switching again
            // would set it again, round and round.
            if (scheme != Vantrel1.ColorScheme())
                Defer([this, scheme] { SwitchScheme(scheme); });
        };
    // The buttons open windows only after the click's own message has been handled.
    CmdPage.OnClick = [this] { Defer([this] { OpenPropertyPage(); }); };
    CmdColour.OnClick = [this] { Defer([this] { ChooseColour(); }); };
    CmdFile.OnClick = [this] { Defer([this] { ChooseFile(); }); };
    AdoRecords.OnMoveComplete = [this] {
        const runtime::Recordset& records = AdoRecords.Records();
        ShowStatus(L"记录 " + std::to_wstring(records.Position()) + L" / " +
                   std::to_wstring(records.RecordCount()) + L": " + records.Field(L"名称"));
    };
}

GalleryForm::~GalleryForm() {
    // Closes the property page before any other member of the form is destroyed.
    page_.reset();
}

void GalleryForm::Defer(std::function<void()> action) {
    // The action holds only a weak reference to alive_. Once the form is destroyed the reference
    // expires, and the queued action is dropped instead of reaching a dead form.
    Later([alive = std::weak_ptr<int>(alive_), action = std::move(action)] {
        if (!alive.expired())
            action();
    });
}

void GalleryForm::PlaceControls() {
    // Left column: the intrinsic kinds, each beside its disabled variant.
    Place(CmdConfirm, 12, 12, 92, 26);
    Place(CmdOptions, 112, 12, 92, 26);
    Place(CmdDisabled, 212, 12, 92, 26);

    Place(ChkChecked, 12, 48, 120, 20);
    Place(ChkPlain, 140, 48, 110, 20);
    Place(ChkDisabled, 258, 48, 150, 20);
    Place(ChkRight, 12, 72, 120, 20);
    Place(ChkGrey, 140, 72, 180, 20);

    Place(OptAlpha, 12, 100, 100, 20);
    Place(OptBeta, 120, 100, 100, 20);
    Place(OptGamma, 228, 100, 150, 20);

    Place(FraGroup, 12, 128, 190, 96);
    Place(OptSmall, 12, 22, 160, 20);
    Place(OptLarge, 12, 46, 160, 20);
    Place(OptOff, 12, 70, 160, 20);
    Place(FraDisabled, 212, 128, 200, 96);
    Place(ChkInside, 12, 22, 170, 20);

    Place(TxtText, 12, 236, 190, 22);
    Place(TxtDisabled, 212, 236, 200, 22);
    Place(CboText, 12, 268, 190, 21);
    Place(CboDisabled, 212, 268, 200, 21);
    Place(LstItems, 12, 300, 190, 82);
    Place(LstDisabled, 212, 300, 200, 82);
    Place(ImgCombo, 12, 392, 190, 22);
    Place(ImgDisabled, 212, 392, 200, 22);
    Place(AdoRecords, 12, 426, 190, 24);
    Place(AdoDisabled, 212, 426, 200, 24);
    Place(PrgBlocks, 12, 462, 190, 18);
    Place(PrgSmooth, 212, 462, 200, 18);
    Place(SldHorizontal, 12, 490, 190, 32);
    Place(SldDisabled, 212, 490, 200, 32);
    // The host's box, seen in design mode only.
    Vantrel1.Move(Tw(12), Tw(534), skin::Vantrel::kWidth, skin::Vantrel::kHeight);

    // Right column: the common controls and the lists.
    Place(TabGeneral, 430, 12, 398, 92);
    Place(LvwFiles, 430, 112, 398, 110);
    Place(DrvDrives, 430, 232, 194, 21);
    Place(DrvDisabled, 634, 232, 194, 21);
    Place(DirFolders, 430, 262, 194, 112);
    Place(FilFiles, 634, 262, 194, 112);
    Place(PrgVertical, 430, 386, 20, 140);
    Place(SldVertical, 460, 386, 36, 140);
    Place(FraScheme, 508, 382, 150, 144);
    for (std::int32_t scheme = 1; scheme <= 4; ++scheme)
        Place(SchemeButton(scheme), 12, 22 + 28 * (scheme - 1), 130, 20);
    Place(CmdPage, 670, 388, 158, 28);
    Place(CmdColour, 670, 424, 158, 28);
    Place(CmdFile, 670, 460, 158, 28);
    Place(PicBox, 670, 498, 158, 72);
    Place(LblInPicture, 10, 26, 136, 20);

    Place(SbrStatus, 0, 582, 840, 24);
}

void GalleryForm::FillControls() {
    CmdConfirm.SetCaption(L"确认");
    CmdOptions.SetCaption(L"Options");
    CmdDisabled.SetCaption(L"选项");
    CmdDisabled.SetEnabled(false);

    ChkChecked.SetCaption(L"选项 Checked");
    ChkChecked.SetValue(1);
    ChkPlain.SetCaption(L"Options");
    ChkDisabled.SetCaption(L"禁用 Disabled");
    ChkDisabled.SetValue(1);
    ChkDisabled.SetEnabled(false);
    ChkRight.SetCaption(L"右对齐 Right");
    ChkRight.SetAlignment(1);
    ChkRight.SetValue(1);
    ChkGrey.SetCaption(L"不确定 Indeterminate");
    // Value 2 is the grey, indeterminate state, as the caption says.
    ChkGrey.SetValue(2);

    OptAlpha.SetCaption(L"甲 Alpha");
    OptBeta.SetCaption(L"乙 Beta");
    OptBeta.SetValue(true);
    OptGamma.SetCaption(L"丙 Gamma (禁用)");
    OptGamma.SetEnabled(false);

    FraGroup.SetCaption(L"选项 Options");
    OptSmall.SetCaption(L"小 Small");
    OptSmall.SetValue(true);
    OptLarge.SetCaption(L"大 Large");
    OptOff.SetCaption(L"关 Off (禁用)");
    OptOff.SetEnabled(false);
    FraDisabled.SetCaption(L"禁用框架 Disabled");
    FraDisabled.SetEnabled(false);
    ChkInside.SetCaption(L"框内 Inside");
    ChkInside.SetValue(1);

    TxtText.SetText(L"文本 Text");
    TxtDisabled.SetText(L"禁用 Disabled");
    TxtDisabled.SetEnabled(false);
    for (const wchar_t* item : {L"中文 Chinese", L"English", L"混合 Mixed"}) {
        CboText.AddItem(item);
        CboDisabled.AddItem(item);
        ImgCombo.AddItem(item);
        ImgDisabled.AddItem(item);
    }
    CboText.SetListIndex(0);
    CboDisabled.SetListIndex(1);
    CboDisabled.SetEnabled(false);
    ImgCombo.SetListIndex(2);
    ImgDisabled.SetListIndex(1);
    ImgDisabled.SetEnabled(false);
    for (const wchar_t* item : {L"第一项 First", L"第二项 Second (选中)", L"第三项 Third",
                                L"第四项 Fourth", L"第五项 Fifth"}) {
        LstItems.AddItem(item);
        LstDisabled.AddItem(item);
    }
    LstItems.SetListIndex(1);
    LstDisabled.SetListIndex(0);
    LstDisabled.SetEnabled(false);

    for (runtime::Adodc* data : {&AdoRecords, &AdoDisabled}) {
        runtime::Recordset& records = data->Records();
        records.SetFields({L"名称"});
        for (const wchar_t* name : {L"甲", L"乙", L"丙", L"丁"})
            records.AddRecord({name});
    }
    AdoRecords.SetCaption(L"记录 Records");
    AdoDisabled.SetCaption(L"禁用 Disabled");
    AdoDisabled.SetEnabled(false);

    PrgBlocks.SetValue(60);
    PrgSmooth.Scrolling = 1;
    PrgSmooth.SetValue(35);
    PrgVertical.Orientation = 1;
    PrgVertical.SetValue(70);

    for (runtime::Slider* slider : {&SldHorizontal, &SldDisabled, &SldVertical})
        slider->SetRange(0, 10);
    SldHorizontal.SetValue(4);
    SldDisabled.SetValue(7);
    SldDisabled.SetEnabled(false);
    SldVertical.Orientation = 1;
    SldVertical.TickStyle = 2;
    SldVertical.SetValue(3);

    TabGeneral.AddTab(L"常规 General");
    TabGeneral.AddTab(L"选项");
    TabGeneral.AddTab(L"Options");
    TabGeneral.Select(0);

    LvwFiles.AddColumn(L"名称 Name", Tw(150));
    LvwFiles.AddColumn(L"大小 Size", Tw(90));
    LvwFiles.AddColumn(L"类型 Type", Tw(140));
    LvwFiles.AddItem(L"说明.txt", {L"2 KB", L"文本文档"});
    LvwFiles.AddItem(L"readme.md", {L"5 KB", L"Markdown"});
    LvwFiles.AddItem(L"图片.bmp", {L"120 KB", L"位图 Bitmap"});

    DrvDrives.SetDrive(L"c:");
    DrvDisabled.SetDrive(L"c:");
    DrvDisabled.SetEnabled(false);
    DirFolders.SetPath(L"C:\\windows");
    FilFiles.SetPath(L"C:\\windows");
    FilFiles.SetPattern(L"*.exe");

    FraScheme.SetCaption(L"配色 Scheme");
    for (std::int32_t scheme = 1; scheme <= 4; ++scheme)
        SchemeButton(scheme).SetCaption(std::to_wstring(scheme) + L" " +
                                        std::wstring(SchemeName(scheme)));
    // Any scheme outside 1 to 4 selects OptScheme2, as SchemeButton does.
    SchemeButton(options_.scheme).SetValue(true);
    CmdPage.SetCaption(L"属性页 Options...");
    CmdColour.SetCaption(L"颜色 Colour...");
    CmdFile.SetCaption(L"文件 File...");
    PicBox.SetBackColor(0x00FFFFFF);
    LblInPicture.SetCaption(L"图片框 PictureBox");
    LblInPicture.SetBackStyle(runtime::BackStyle::Transparent);

    // A status bar starts with one panel.
    SbrStatus.PanelAt(1)->SetText(L"就绪 Ready");
    SbrStatus.PanelAt(1)->SetWidth(Tw(300));
    SbrStatus.AddPanel(options_.design ? L"设计模式 Design" : L"运行模式 Run", Tw(200));
    SbrStatus.AddPanel(L"", Tw(340));
}

runtime::OptionButton& GalleryForm::SchemeButton(std::int32_t scheme) noexcept {
    // Numbers other than 1, 3 and 4 fall to OptScheme2, so every number maps to some button.
    switch (scheme) {
    case 1:
        return OptScheme1;
    case 3:
        return OptScheme3;
    case 4:
        return OptScheme4;
    default:
        return OptScheme2;
    }
}

// At run time the host skins the form at load; in the designer it does so at its first paint.
void GalleryForm::Form_Load() {
    if (!options_.design)
        Vantrel1.InitSubClassing();
}

void GalleryForm::Present() {
    Show();
    // Deferred by timer, so it runs after the paints that Show queued. ready_ and OnReady
    // therefore come after the first paint.
    Defer([this] {
        // In the designer the controls painted before the host's first paint started the
        // engines; one refresh shows them skinned.
        if (options_.design)
            Refresh();
        ready_ = true;
        ShowCaption();
        if (OnReady)
            OnReady();
    });
}

void GalleryForm::ShowCaption() {
    // For example, scheme 3 in run mode gives kCaption + " - 方案 3 橄榄绿 Olive".
    SetProperty(L"Caption", runtime::Variant(std::wstring(kCaption) + L" - 方案 " +
                                             std::to_wstring(Vantrel1.ColorScheme()) + L" " +
                                             std::wstring(SchemeName(Vantrel1.ColorScheme())) +
                                             (options_.design ? L" - 设计 Design" : L"")));
    // Writes panel 3 only when it exists, so a call before the panels are added writes nothing
    // there.
    if (SbrStatus.PanelCount() >= 3)
        SbrStatus.PanelAt(3)->SetText(L"方案 Scheme " + std::to_wstring(Vantrel1.ColorScheme()));
}

void GalleryForm::ShowStatus(const std::wstring& text) {
    if (SbrStatus.PanelCount() >= 1)
        SbrStatus.PanelAt(1)->SetText(text);
}

void GalleryForm::RecreateEngines() {
    // Ending and restarting the engines makes them take the current scheme. Refresh then repaints
    // every control with it.
    Vantrel1.EndVantrelSubClassing();
    Vantrel1.InitSubClassing();
    Refresh();
}

void GalleryForm::SwitchScheme(std::int32_t scheme) {
    if (options_.design) {
        // The designer's engines are never released by a method; a new host brings new ones.
        if (OnRebuild && scheme != Vantrel1.ColorScheme()) {
            // The new host gets the current options, with only the scheme changed.
            Options next = options_;
            next.scheme = scheme;
            OnRebuild(next);
        }
        return;
    }
    Vantrel1.SetColorScheme(static_cast<skin::ColorScheme>(scheme));
    hostBag_ = Vantrel1.SaveProperties();
    RecreateEngines();
    // This raises the button's Click, but the scheme now equals ColorScheme, so the handler does
    // not switch again.
    SchemeButton(scheme).SetValue(true);
    ShowCaption();
    ShowStatus(L"方案 " + std::to_wstring(scheme) + L" " + std::wstring(SchemeName(scheme)));
}

PageWindow& GalleryForm::OpenPropertyPage() {
    // There is one page at a time: a second request brings the existing window forward.
    if (!page_)
        page_ = std::make_unique<PageWindow>(*this);
    // If the window could not be created, Window() is null and nothing is brought forward.
    if (page_->Window())
        SetForegroundWindow(page_->Window());
    return *page_;
}

void GalleryForm::ClosePropertyPage() {
    page_.reset();
}

void GalleryForm::PageApplied() {
    // The form stores the host's settings, as a designer does when the page is applied; with
    // IDE on that hides, shows and refreshes the form.
    hostBag_ = Vantrel1.SaveProperties();
    if (!options_.design) {
        RecreateEngines();
        // The page may have changed the scheme, so the button matching the host's scheme is
        // selected.
        SchemeButton(Vantrel1.ColorScheme()).SetValue(true);
    }
    ShowCaption();
    ShowStatus(L"已应用 Applied");
}

std::optional<COLORREF> GalleryForm::ChooseColour() {
    const std::optional<COLORREF> chosen = runtime::ShowColorDialog(hWnd(), RGB(0x31, 0x6A, 0xC5));
    if (chosen) {
        wchar_t text[32];
        // For example, RGB(0x31, 0x6A, 0xC5) shows "颜色 #316AC5".
        swprintf(text, 32, L"颜色 #%02X%02X%02X", GetRValue(*chosen), GetGValue(*chosen),
                 GetBValue(*chosen));
        ShowStatus(text);
    }
    return chosen;
}

std::optional<std::wstring> GalleryForm::ChooseFile() {
    const std::optional<std::wstring> chosen = runtime::ShowOpenFileDialog(
        hWnd(), std::wstring(L"所有文件 All files\0*.*\0", 22), L"打开 Open");
    if (chosen)
        ShowStatus(L"文件 " + *chosen);
    return chosen;
}

// --- The property page window ------------------------------------------------------------------

PageWindow::PageWindow(GalleryForm& gallery) : gallery_(gallery) {
    const int pageWidth = runtime::TwipsToPixelsX(skin::PropertyPage1::kWidth);
    const int pageHeight = runtime::TwipsToPixelsY(skin::PropertyPage1::kHeight);
    constexpr int kButtonWidth = 80, kButtonHeight = 24, kGap = 8;
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    // The client area is the page plus a button row, with an 8-pixel gap above and below it.
    RECT frame{0, 0, pageWidth, pageHeight + kButtonHeight + 2 * kGap};
    // Grows the client rectangle to the outer size, including the caption and the dialog frame.
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
    RECT owner{};
    GetWindowRect(gallery_.hWnd(), &owner);
    // The page opens 60 pixels right of and 90 pixels below the gallery's top-left corner.
    const RECT bounds{owner.left + 60, owner.top + 90, owner.left + 60 + frame.right - frame.left,
                      owner.top + 90 + frame.bottom - frame.top};
    const HWND window =
        CreateOwnWindow(kPageWindowClass, GetSysColorBrush(COLOR_BTNFACE), WS_EX_DLGMODALFRAME,
                        L"Vantrel1 属性页 Properties", style, bounds, gallery_.hWnd());
    // On failure the object has no page and no buttons; OpenPropertyPage checks Window() before
    // using it.
    if (window == nullptr)
        return;
    page_ = std::make_unique<skin::PropertyPage1>(window);
    // The page shows and edits the gallery's host as its one selected object.
    page_->SelectionChanged({&gallery_.Host()});

    const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    auto button = [&](const wchar_t* text, int id, int index) {
        // The buttons are right-aligned: index 0 at pageWidth - 264 and index 2 at pageWidth - 88,
        // so the last button ends 8 pixels from the right edge.
        const int x = pageWidth - (3 - index) * (kButtonWidth + kGap);
        HWND hwnd = CreateWindowExW(
            0, L"BUTTON", text,
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | (id == kOkId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
            x, pageHeight + kGap, kButtonWidth, kButtonHeight, window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return hwnd;
    };
    ok_ = button(L"确定", kOkId, 0);
    cancel_ = button(L"取消", kCancelId, 1);
    apply_ = button(L"应用(&A)", kApplyId, 2);
    ShowWindow(window, SW_SHOW);
}

PageWindow::~PageWindow() {
    page_.reset(); // the page's window first, while its parent still stands
    // The bound window goes after the page that lives inside it.
    DestroyBoundWindow();
}

bool PageWindow::OnCommand(WORD id, WORD, HWND) {
    switch (id) {
    case kOkId:
        // Changes are applied at once. The form's reaction and the close wait for a timer, because
        // ClosePropertyPage destroys this PageWindow while its own handler would still be running.
        page_->ApplyChanges();
        // The actions capture the gallery, not this, because the page may be gone by the time they
        // run.
        gallery_.Defer([&gallery = gallery_] {
            gallery.PageApplied();
            gallery.ClosePropertyPage();
        });
        return true;
    case kApplyId:
        page_->ApplyChanges();
        gallery_.Defer([&gallery = gallery_] { gallery.PageApplied(); });
        return true;
    case kCancelId:
        gallery_.Defer([&gallery = gallery_] { gallery.ClosePropertyPage(); });
        return true;
    default:
        return false;
    }
}

bool PageWindow::OnClose() {
    // The close box takes the same deferred path as Cancel and does not apply the changes.
    gallery_.Defer([&gallery = gallery_] { gallery.ClosePropertyPage(); });
    return true;
}

} // namespace gallery
