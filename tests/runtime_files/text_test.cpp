// Names compared without regard to case as the file system compares them, and UTF-16 text in
// UTF-8.
#include "runtime/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int Sign(int value) {
    return (value > 0) - (value < 0);
}

TEST(Text, NamesCompareOrdinallyWithoutRegardToCase) {
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        int order;
    };
    const Case cases[] = {
        {L"Data", L"DATA", 0},   {L"winrar.exe", L"WinRAR.EXE", 0},
        {L"Ärger", L"äRGER", 0},                   // beyond ASCII, as the file system folds it
        {L"数据", L"数据", 0},   {L"a", L"B", -1}, // folded before ordering: "a" < "b"
        {L"Z", L"a", 1},         {L"Data", L"Data2", -1}, // a prefix sorts first
        {L"", L"", 0},           {L"1.07", L"1.08", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(runtime::CompareNames(c.a, c.b)), c.order) << c.a << " " << c.b;
        EXPECT_EQ(Sign(runtime::CompareNames(c.b, c.a)), -c.order) << c.b << " " << c.a;
        EXPECT_EQ(runtime::SameName(c.a, c.b), c.order == 0);
    }
}

TEST(Text, Utf16BecomesUtf8) {
    struct Case {
        std::wstring text;
        std::string utf8;
    };
    const Case cases[] = {
        {L"", ""},
        {L"Run-time error", "Run-time error"},
        {L"转换为1.08", "\xE8\xBD\xAC\xE6\x8D\xA2\xE4\xB8\xBA"
                        "1.08"},
        {L"\xD83D\xDE00", "\xF0\x9F\x98\x80"},                // a surrogate pair: one character
        {std::wstring(1, L'\xD800') + L"x", "\xEF\xBF\xBDx"}, // unpaired: the replacement mark
        {std::wstring(L"a\0b", 3), std::string("a\0b", 3)},   // a NUL is kept, not an end
    };
    for (const Case& c : cases)
        EXPECT_EQ(runtime::ToUtf8(c.text), c.utf8);
}

} // namespace
