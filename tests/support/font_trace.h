// What a drawing does with fonts, read from an enhanced metafile it was drawn into: a metafile
// DC records every font created, selected and deleted in order, which shows a font deleted
// while the DC still holds it. Wine forgives such a deletion (the font goes when it is
// deselected); where the deletion fails, each one leaks the font.
#pragma once

#include <windows.h>

#include <functional>

namespace test {

struct FontTrace {
    int created = 0;
    int deleted = 0;
    // Deletions of the font the DC held at that moment.
    int deletedWhileSelected = 0;
    // The DC holds a stock font at the end, as it did at the start.
    bool endsOnStockFont = true;
};

// Runs `draw` on a fresh metafile DC and reports its font records.
FontTrace TraceFonts(const std::function<void(HDC)>& draw);

} // namespace test
