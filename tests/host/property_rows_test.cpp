// Properties as rows, for every class of the object model at once, the image check box and the
// skin host included: each settable row takes a value and reads it back, each read-only row
// refuses a write, each class's table reaches the rows of the classes it derives from, and the
// names every class answers have one type and one meaning.
#include "controls/check/check.h"
#include "runtime/adodc.h"
#include "runtime/check_box.h"
#include "runtime/classes.h"
#include "runtime/combo_box.h"
#include "runtime/command_button.h"
#include "runtime/file_lists.h"
#include "runtime/form.h"
#include "runtime/frame.h"
#include "runtime/image_combo.h"
#include "runtime/label.h"
#include "runtime/list_box.h"
#include "runtime/list_view.h"
#include "runtime/option_button.h"
#include "runtime/picture_box.h"
#include "runtime/shape.h"
#include "runtime/slider.h"
#include "runtime/status_bar.h"
#include "runtime/tab_strip.h"
#include "runtime/text_box.h"
#include "runtime/timer.h"
#include "runtime/text.h"
#include "runtime/units.h"
#include "skin/engine/vantrel.h"
#include "tests/support/pump.h"
#include "tests/support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cwctype>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace runtime;

namespace {

// One object of each class on one form, with what their rows need: items to choose, a tab that
// is not the selected one, records to move over, a folder to show.
struct Objects {
    test::TempFolder folder;
    Form form{L"form"};
    CommandButton button{form, L"button"};
    Label label{form, L"label"};
    Shape shape{form, L"shape"};
    Timer timer{form, L"timer"};
    PictureBox picture{form, L"picture"};
    Frame frame{form, L"frame"};
    TextBox text{form, L"text"};
    CheckBox checkBox{form, L"checkBox"};
    OptionButton option{form, L"option"};
    ComboBox combo{form, L"combo"};
    ListBox list{form, L"list"};
    DriveListBox drives{form, L"drives"};
    DirListBox dirs{form, L"dirs"};
    FileListBox files{form, L"files"};
    Slider slider{form, L"slider"};
    ProgressBar progress{form, L"progress"};
    StatusBar status{form, L"status"};
    ListView view{form, L"view"};
    TabStrip tabs{form, L"tabs"};
    ImageCombo images{form, L"images"};
    Adodc data{form, L"data"};
    controls::check box{form, L"box"};
    skin::Vantrel host{form, L"host"};
    FontRef font = MakeFont(L"Arial", 9, ANSI_CHARSET);

    Objects() {
        for (const wchar_t* item : {L"first", L"second"}) {
            combo.AddItem(item);
            list.AddItem(item);
            images.AddItem(item);
            tabs.AddTab(item);
        }
        for (const wchar_t* file : {L"\\first.txt", L"\\second.txt"}) {
            test::PutFile(folder.path() + file, "x");
        }
        files.SetPattern(L"*.txt");
        view.AddColumn(L"name");
        data.Records().SetFields({L"Name"});
        data.Records().AddRecord({L"meteor"});
        // Each in a place of its own, away from the form's corner.
        int place = 1;
        for (Control* c : form.HostedControls()) {
            c->Move(75.0 * place, 45.0 * place, 1200, 600);
            ++place;
        }
        form.Load();
    }
    ~Objects() {
        form.Unload();
        test::QuitPosted();
    }
};

struct Sample {
    std::wstring type;
    Object* object;
    const PropertyTable* table; // the class's own
};

std::vector<Sample> SamplesOf(Objects& o) {
    return {
        {L"Form", &o.form, &Form::kProperties},
        {L"CommandButton", &o.button, &CommandButton::kProperties},
        {L"Label", &o.label, &Label::kProperties},
        {L"Shape", &o.shape, &Shape::kProperties},
        {L"Timer", &o.timer, &Timer::kProperties},
        {L"PictureBox", &o.picture, &PictureBox::kProperties},
        {L"Frame", &o.frame, &Frame::kProperties},
        {L"TextBox", &o.text, &TextBox::kProperties},
        {L"CheckBox", &o.checkBox, &CheckBox::kProperties},
        {L"OptionButton", &o.option, &OptionButton::kProperties},
        {L"ComboBox", &o.combo, &ComboBox::kProperties},
        {L"ListBox", &o.list, &ListBox::kProperties},
        {L"DriveListBox", &o.drives, &DriveListBox::kProperties},
        {L"DirListBox", &o.dirs, &FolderListBox::kProperties},
        {L"FileListBox", &o.files, &FileListBox::kProperties},
        {L"Slider", &o.slider, &Slider::kProperties},
        {L"ProgressBar", &o.progress, &ProgressBar::kProperties},
        {L"StatusBar", &o.status, &StatusBar::kProperties},
        {L"ListView", &o.view, &ListView::kProperties},
        {L"TabStrip", &o.tabs, &TabStrip::kProperties},
        {L"ImageCombo", &o.images, &ImageCombo::kProperties},
        {L"Adodc", &o.data, &Adodc::kProperties},
        {L"check", &o.box, &controls::check::kProperties},
        {L"Vantrel", &o.host, &skin::Vantrel::kProperties},
        {L"Panel", o.status.PanelAt(1), &Panel::kProperties},
        {L"Panels", &o.status.Panels(), &Collection::kProperties},
        {L"Tab", o.tabs.TabAt(2), &Tab::kProperties},
        {L"Tabs", &o.tabs.Tabs(), &Collection::kProperties},
        {L"ColumnHeader", o.view.ColumnAt(1), &ColumnHeader::kProperties},
        {L"ColumnHeaders", &o.view.ColumnHeaders(), &Collection::kProperties},
        {L"Recordset", &o.data.Records(), &Recordset::kProperties},
        {L"Font", const_cast<Font*>(o.font.get()), &Font::kProperties},
    };
}

// Every row a class answers, its own first, then up the chain.
std::vector<const PropertyRow*> RowsOf(const PropertyTable& table) {
    std::vector<const PropertyRow*> rows;
    for (const PropertyTable* t = &table; t; t = t->base) {
        for (const PropertyRow& row : t->rows) {
            rows.push_back(&row);
        }
    }
    return rows;
}

// A value for a row other than the one it holds, by the row's type.
Variant Another(ValueType type, const Variant& current) {
    switch (type) {
    case ValueType::Bool:
        return !AsBool(current);
    case ValueType::Int32:
        return std::int32_t{AsInt32(current) == 1 ? 0 : 1};
    case ValueType::Double:
        return AsDouble(current) + 1;
    case ValueType::Color:
        return std::int32_t{AsInt32(current) == 0x123456 ? 0x654321 : 0x123456};
    case ValueType::String:
        return AsString(current) + L"x";
    case ValueType::Font:
        return MakeFont(L"Courier New", 11, ANSI_CHARSET, FontStyle{.italic = true});
    case ValueType::Object:
        break;
    }
    return {};
}

std::wstring Upper(std::wstring_view name) {
    std::wstring upper(name);
    for (wchar_t& c : upper) {
        c = static_cast<wchar_t>(std::towupper(c));
    }
    return upper;
}

} // namespace

TEST(PropertyRows, EverySettableRowOfEveryClassReadsBackWhatItWasGiven) {
    Objects o;
    const std::wstring shown = o.folder.path() + L"\\shown";
    ASSERT_TRUE(CreateDirectoryW(shown.c_str(), nullptr));
    std::wstring otherDrive; // the listed entry of a drive other than the current one
    for (std::int32_t i = 0; i < o.drives.ListCount(); ++i) {
        if (o.drives.List(i) != o.drives.Drive()) {
            otherDrive = o.drives.List(i);
        }
    }
    ASSERT_FALSE(otherDrive.empty());

    // The rows whose value on reading is not simply the value written, or that a written value
    // of the type's usual choice would not show.
    struct Special {
        std::wstring type, name;
        Variant written, read;
    };
    const Special specials[] = {
        // Widths below 1 are 1.
        {L"Shape", L"BorderWidth", std::int32_t{3}, std::int32_t{3}},
        // A drive is chosen by its letter and reads as listed; a folder must exist.
        {L"DriveListBox", L"Drive", otherDrive.substr(0, 2), otherDrive},
        {L"DirListBox", L"Path", shown, shown},
        {L"FileListBox", L"Path", shown, shown},
        // A drop-down list's text is its chosen item's, whatever its window text.
        {L"DriveListBox", L"Text", std::wstring(L"elsewhere"), Variant(o.drives.Drive())},
        // The host is invisible at run time.
        {L"Vantrel", L"Visible", false, true},
    };

    int settable = 0;
    for (const Sample& s : SamplesOf(o)) {
        for (const PropertyRow* row : RowsOf(s.object->Properties())) {
            if (!row->set) {
                continue;
            }
            ++settable;
            const std::wstring what = s.type + L"." + std::wstring(row->name);
            const Variant before = *s.object->Property(row->name);
            Variant written = Another(row->type, before);
            Variant read = written;
            for (const Special& special : specials) {
                if (special.type == s.type && special.name == row->name) {
                    written = special.written;
                    read = special.read;
                }
            }
            EXPECT_TRUE(s.object->SetProperty(row->name, written)) << what;
            const std::optional<Variant> after = s.object->Property(row->name);
            ASSERT_TRUE(after.has_value()) << what;
            EXPECT_TRUE(SameValue(*after, read))
                << what << " read " << ToUtf8(AsString(*after)) << " after "
                << ToUtf8(AsString(written)) << " (double " << AsDouble(*after) << ")";
            // Back as it was, so that rows that depend on each other (Min, Max and Value) start
            // each from the object as it was made.
            s.object->SetProperty(row->name, before);
        }
    }
    EXPECT_GT(settable, 100);
}

TEST(PropertyRows, ReadOnlyRowsRefuseWritesAndNamesIgnoreLetterCase) {
    Objects o;
    for (const Sample& s : SamplesOf(o)) {
        for (const PropertyRow* row : RowsOf(s.object->Properties())) {
            const std::wstring what = s.type + L"." + std::wstring(row->name);
            const std::optional<Variant> value = s.object->Property(row->name);
            ASSERT_TRUE(value.has_value()) << what;
            const std::optional<Variant> shouted = s.object->Property(Upper(row->name));
            ASSERT_TRUE(shouted.has_value()) << what;
            EXPECT_TRUE(SameValue(*shouted, *value)) << what;
            if (!row->set) {
                EXPECT_FALSE(s.object->SetProperty(row->name, *value)) << what;
                EXPECT_FALSE(s.object->SetProperty(row->name, Another(row->type, *value))) << what;
                EXPECT_TRUE(SameValue(*s.object->Property(row->name), *value)) << what;
            }
        }
        EXPECT_FALSE(s.object->Property(L"NoSuchProperty").has_value()) << s.type;
        EXPECT_FALSE(s.object->SetProperty(L"NoSuchProperty", std::int32_t{1})) << s.type;
    }
}

TEST(PropertyRows, EachClassAnswersItsOwnTableWhichReachesTheRowsOfTheClassesItDerivesFrom) {
    Objects o;
    // The classes others derive from, each with a test for being one.
    struct Ancestor {
        const wchar_t* name;
        bool (*is)(Object*);
        const PropertyTable* table;
    };
    const Ancestor ancestors[] = {
        {L"Control", [](Object* x) { return dynamic_cast<Control*>(x) != nullptr; },
         &Control::kProperties},
        {L"IntrinsicControl",
         [](Object* x) { return dynamic_cast<IntrinsicControl*>(x) != nullptr; },
         &IntrinsicControl::kProperties},
        {L"BoxButton", [](Object* x) { return dynamic_cast<BoxButton*>(x) != nullptr; },
         &BoxButton::kProperties},
        {L"ListControl", [](Object* x) { return dynamic_cast<ListControl*>(x) != nullptr; },
         &ListControl::kProperties},
        {L"ComboBox", [](Object* x) { return dynamic_cast<ComboBox*>(x) != nullptr; },
         &ComboBox::kProperties},
        {L"ListBox", [](Object* x) { return dynamic_cast<ListBox*>(x) != nullptr; },
         &ListBox::kProperties},
        {L"FolderListBox", [](Object* x) { return dynamic_cast<FolderListBox*>(x) != nullptr; },
         &FolderListBox::kProperties},
        {L"HostingControl", [](Object* x) { return dynamic_cast<HostingControl*>(x) != nullptr; },
         &HostingControl::kProperties},
    };
    std::set<std::wstring> windowClasses;
    for (const Sample& s : SamplesOf(o)) {
        EXPECT_EQ(&s.object->Properties(), s.table) << s.type;
        for (const Ancestor& a : ancestors) {
            if (!a.is(s.object)) {
                continue;
            }
            // Found, and found as the ancestor's own row: no class answers a name of its
            // ancestors with a row of its own.
            for (const PropertyRow& row : a.table->rows) {
                EXPECT_EQ(FindRow(s.object->Properties(), row.name), &row)
                    << s.type << " " << std::wstring(row.name) << " of " << a.name;
            }
        }
        // Within a class's chain each name has one row.
        std::set<std::wstring> names;
        for (const PropertyRow* row : RowsOf(*s.table)) {
            EXPECT_TRUE(names.insert(Upper(row->name)).second)
                << s.type << " " << std::wstring(row->name);
        }
        if (auto* c = dynamic_cast<Control*>(s.object); c && c->hWnd()) {
            wchar_t name[64] = {};
            GetClassNameW(c->hWnd(), name, 64);
            windowClasses.insert(name);
        }
    }
    windowClasses.insert(Form::kClassName);
    // A sample of every kind of window the run time makes (the list view's header is part of
    // the list view): a new kind fails here until its class is among the samples.
    for (std::size_t k = 0; k < kClassKindCount; ++k) {
        const auto kind = static_cast<ControlKind>(k);
        if (kind != ControlKind::ListViewHeader) {
            EXPECT_TRUE(windowClasses.contains(ClassName(kind, false))) << ClassName(kind, false);
        }
    }
}

TEST(PropertyRows, TheNamesEveryClassAnswersHaveOneTypeAndOneMeaning) {
    Objects o;
    o.form.Show();
    test::Pump();
    std::vector<Sample> placed; // the form and its controls
    for (const Sample& s : SamplesOf(o)) {
        if (s.object == &o.form || dynamic_cast<Control*>(s.object)) {
            placed.push_back(s);
        }
    }
    // The names and their types in every class.
    std::map<std::wstring, std::set<ValueType>> types;
    std::map<std::wstring, int> classes;
    for (const Sample& s : placed) {
        for (const PropertyRow* row : RowsOf(*s.table)) {
            types[std::wstring(row->name)].insert(row->type);
            ++classes[std::wstring(row->name)];
        }
    }
    std::vector<std::wstring> everywhere;
    for (const auto& [name, count] : classes) {
        if (count == static_cast<int>(placed.size())) {
            everywhere.push_back(name);
        }
    }
    EXPECT_THAT(everywhere,
                testing::UnorderedElementsAre(L"Name", L"Left", L"Top", L"Width", L"Height",
                                              L"Visible", L"Enabled", L"hWnd"));
    // A name several classes answer is one type in each, but for the numbers that are whole in
    // some controls and fractional in others.
    for (const auto& [name, kinds] : types) {
        if (name == L"Value" || name == L"Min" || name == L"Max") {
            continue;
        }
        EXPECT_EQ(kinds.size(), 1u) << name;
    }
    // What they read: the object's own name and window, and for a windowed object its window's
    // place in twips (the form's on the screen, a control's in its form's client area).
    for (const Sample& s : placed) {
        auto* control = dynamic_cast<Control*>(s.object);
        const std::wstring name = control ? control->Name() : o.form.Name();
        const HWND window = control ? control->hWnd() : o.form.hWnd();
        EXPECT_EQ(AsString(*s.object->Property(L"Name")), name) << s.type;
        EXPECT_EQ(AsInt32(*s.object->Property(L"hWnd")),
                  static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(window)))
            << s.type;
        if (!window || (control && control->Parent() != &o.form)) {
            continue;
        }
        RECT r{};
        GetWindowRect(window, &r);
        if (control) {
            MapWindowPoints(nullptr, o.form.hWnd(), reinterpret_cast<POINT*>(&r), 2);
        }
        const double pixel = PixelsToTwipsX(1);
        EXPECT_NEAR(AsDouble(*s.object->Property(L"Left")), PixelsToTwipsX(r.left), pixel)
            << s.type;
        EXPECT_NEAR(AsDouble(*s.object->Property(L"Top")), PixelsToTwipsY(r.top), pixel) << s.type;
        EXPECT_NEAR(AsDouble(*s.object->Property(L"Width")), PixelsToTwipsX(r.right - r.left),
                    pixel)
            << s.type;
    }
}
