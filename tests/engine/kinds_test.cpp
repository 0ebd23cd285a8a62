// The kinds table's class lookups: one window class seen by the engine, the host, the designer
// and the dialog skinning, which know a class by different names.
#include "skin/engine/kinds.h"

#include <gtest/gtest.h>

#include <string>

using runtime::ControlKind;

namespace {

TEST(KindsTable, EachUseKnowsAClassByItsOwnNames) {
    constexpr ControlKind None = ControlKind::None;
    struct Case {
        const wchar_t* windowClass;
        ControlKind engine, host, designer, dialog;
    };
    const Case cases[] = {
        // The run time's names; a dialog knows its children by the system classes alone.
        {L"ThunderRT6CommandButton", ControlKind::CommandButton, ControlKind::CommandButton, None,
         None},
        {L"ThunderCommandButton", ControlKind::CommandButton, ControlKind::CommandButton,
         ControlKind::CommandButton, None},
        {L"ThunderRT6TextBox", ControlKind::TextBox, ControlKind::TextBox, None, None},
        {L"ListView20WndClass", ControlKind::ListView, ControlKind::ListView, None, None},
        {L"TabStripWndClass", ControlKind::TabStrip, ControlKind::TabStrip, None, None},
        // The system classes.
        {L"Button", ControlKind::CommandButton, ControlKind::CommandButton,
         ControlKind::CommandButton, ControlKind::CommandButton},
        {L"Edit", ControlKind::TextBox, ControlKind::TextBox, ControlKind::TextBox,
         ControlKind::TextBox},
        // An engine handed the system combo box serves the inner one, as in an image combo.
        {L"ComboBox", ControlKind::ImageCombo, ControlKind::ComboBox, ControlKind::ComboBox,
         ControlKind::ComboBox},
        // A dialog's list view is taken (and left inert); nobody else takes the system class.
        {L"SysListView32", None, None, None, ControlKind::ListView},
        {L"Static", None, None, None, None},
        {L"button", None, None, None, None},
        // Known, but served through their list view or not at all.
        {L"msvb_lib_header", None, None, None, None},
        {L"ThunderRT6FormDC", None, None, None, None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.windowClass));
        EXPECT_EQ(skin::KindOfClass(c.windowClass, skin::kEngineUse), c.engine);
        EXPECT_EQ(skin::KindOfClass(c.windowClass, skin::kHostUse), c.host);
        EXPECT_EQ(skin::KindOfClass(c.windowClass, skin::kDesignerUse), c.designer);
        EXPECT_EQ(skin::KindOfClass(c.windowClass, skin::kDialogUse), c.dialog);
    }
}

} // namespace
