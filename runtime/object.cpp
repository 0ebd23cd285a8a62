// Properties by name: the walk of a class's rows up its chain.
#include "runtime/object.h"

#include "runtime/text.h"

namespace runtime {

// Starts at the class's own table and follows the base links, so a derived class's row hides a
// base row of the same name; the first row whose name matches wins.
const PropertyRow* FindRow(const PropertyTable& table, std::wstring_view name) {
    for (const PropertyTable* t = &table; t; t = t->base) {
        for (const PropertyRow& row : t->rows) {
            if (SameName(row.name, name)) {
                return &row;
            }
        }
    }
    return nullptr;
}

std::optional<Variant> Object::Property(std::wstring_view name) const {
    const PropertyTable& table = Properties();
    if (const PropertyRow* row = FindRow(table, name)) {
        return row->get(*this);
    }
    // Reached only when no row matches. The first table up the chain with an others function gives
    // the final answer, even when that answer is nothing; tables above it are never asked.
    for (const PropertyTable* t = &table; t; t = t->base) {
        if (t->others) {
            return t->others(*this, name);
        }
    }
    return std::nullopt;
}

bool Object::SetProperty(std::wstring_view name, const Variant& value) {
    const PropertyRow* row = FindRow(Properties(), name);
    // A row with no setter is read-only and gives false.
    return row && row->set && row->set(*this, value);
}

// Object's table is empty and has no base, so it ends every chain.
constinit const PropertyTable Object::kProperties{};

constexpr PropertyRow kCollectionRows[] = {
    Rows<Collection>::Int32<&Collection::Count>(L"Count"),
};
// Collection adds only "Count" on top of Object's empty table.
constinit const PropertyTable Collection::kProperties{kCollectionRows, &Object::kProperties};

} // namespace runtime
