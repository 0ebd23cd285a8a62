// The lookups over the kinds table.
#include "skin/engine/kinds.h"

namespace skin {

namespace {

// A row without a serving never answers. The dialog use looks at aliases only; the other uses also
// compare the run time's two class names for the kind.
bool Answers(const KindRow& row, std::wstring_view className, ClassUse use) noexcept {
    if (row.serving == nullptr)
        return false;
    // The dialogs know their children by the aliases alone.
    const bool hasClasses = static_cast<std::size_t>(row.kind) < runtime::kClassKindCount;
    if (hasClasses && use != kDialogUse) {
        // The designer takes only the first of the two names, and only from a row marked designer.
        const bool onDesigner = use != kDesignerUse || row.designer;
        if (onDesigner && className == runtime::ClassName(row.kind, true))
            return true;
        if (use != kDesignerUse && className == runtime::ClassName(row.kind, false))
            return true;
    }
    for (const ClassAlias& alias : row.aliases)
        if ((alias.uses & use) != 0 && alias.name == className)
            return true;
    return false;
}

} // namespace

// Rows are tried in table order and the first that answers wins. For example, "ComboBox" for
// kEngineUse skips the combo alias, which lacks that use, and can reach the image combo's alias.
ControlKind KindOfClass(std::wstring_view className, ClassUse use) noexcept {
    for (const KindRow& row : kKindRows)
        if (Answers(row, className, use))
            return row.kind;
    return ControlKind::None;
}

ControlKind KindOfType(std::wstring_view typeName) noexcept {
    // Rows without a type name are passed over, so an empty name matches none of them.
    for (const KindRow& row : kKindRows)
        if (!row.typeName.empty() && row.typeName == typeName)
            return row.kind;
    return ControlKind::None;
}

} // namespace skin
