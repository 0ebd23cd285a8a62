// Property bags.
#include "runtime/property_bag.h"

#include <windows.h>

#include <algorithm>

namespace runtime {

// Linear search by name, letter case ignored. The first matching entry is returned.
const PropertyBag::Entry* PropertyBag::Find(std::wstring_view name) const {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return SameName(e.first, name); });
    return it == entries_.end() ? nullptr : &*it;
}

Variant PropertyBag::ReadProperty(std::wstring_view name, const Variant& defaultValue) const {
    const Entry* e = Find(name);
    // A name that is missing gives back the caller's default.
    return e ? e->second : defaultValue;
}

void PropertyBag::WriteProperty(std::wstring_view name, const Variant& value,
                                const Variant& defaultValue) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return SameName(e.first, name); });
    // A value equal to its default removes the entry, so the bag holds only values that differ
    // from their defaults. Reading with the same default then gives that value back.
    if (SameValue(value, defaultValue)) {
        if (it != entries_.end()) {
            entries_.erase(it);
        }
        return;
    }
    // An existing entry is overwritten in place, keeping its position; a new name is appended.
    if (it != entries_.end()) {
        it->second = value;
    } else {
        entries_.emplace_back(std::wstring(name), value);
    }
}

} // namespace runtime
