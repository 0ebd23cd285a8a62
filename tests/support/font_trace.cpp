// Reads the font records of an enhanced metafile in their order.
#include "tests/support/font_trace.h"

#include <set>

namespace test {

namespace {

// A stock object's index in a metafile carries the high bit.
constexpr DWORD kStockBit = 0x80000000;

bool IsStockFont(DWORD index) {
    if ((index & kStockBit) == 0)
        return false;
    const DWORD stock = index & ~kStockBit;
    // DEFAULT_PALETTE falls inside the range of stock font indices, so it has to be left out by
    // name.
    return stock >= OEM_FIXED_FONT && stock <= DEFAULT_GUI_FONT && stock != DEFAULT_PALETTE;
}

struct Reader {
    FontTrace trace;
    std::set<DWORD> fonts; // metafile indices of the fonts alive
    // A new DC starts with the stock system font, so a drawing that selects no font ends on a
    // stock font.
    DWORD selected = kStockBit | SYSTEM_FONT;
};

int CALLBACK ReadRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    auto& reader = *reinterpret_cast<Reader*>(data);
    switch (record->iType) {
    case EMR_EXTCREATEFONTINDIRECTW: {
        const auto* create = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record);
        reader.fonts.insert(create->ihFont);
        ++reader.trace.created;
        break;
    }
    case EMR_SELECTOBJECT: {
        const DWORD index = reinterpret_cast<const EMRSELECTOBJECT*>(record)->ihObject;
        // Selections of pens, brushes and other objects leave `selected` as it is, so it follows
        // only the font.
        if (reader.fonts.count(index) != 0 || IsStockFont(index))
            reader.selected = index;
        break;
    }
    case EMR_DELETEOBJECT: {
        const DWORD index = reinterpret_cast<const EMRDELETEOBJECT*>(record)->ihObject;
        // Deleting an object that is not a live font is ignored and does not count as a deletion.
        if (reader.fonts.erase(index) == 0)
            break;
        ++reader.trace.deleted;
        if (index == reader.selected)
            ++reader.trace.deletedWhileSelected;
        break;
    }
    default:
        break;
    }
    // Returning nonzero tells EnumEnhMetaFile to go on to the next record.
    return 1;
}

} // namespace

FontTrace TraceFonts(const std::function<void(HDC)>& draw) {
    Reader reader;
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    if (dc == nullptr)
        return reader.trace;
    draw(dc);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    EnumEnhMetaFile(nullptr, metafile, &ReadRecord, &reader, nullptr);
    DeleteEnhMetaFile(metafile);
    reader.trace.endsOnStockFont = IsStockFont(reader.selected);
    return reader.trace;
}

} // namespace test
