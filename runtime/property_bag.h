// The property bag a container keeps for each user control: keys compared without regard to
// letter case, values read with a default, and a value equal to its default never stored.
#pragma once

#include "runtime/text.h"
#include "runtime/variant.h"

#include <string_view>
#include <utility>
#include <vector>

namespace runtime {

class PropertyBag {
public:
    using Entry = std::pair<std::wstring, Variant>;

    // The stored value of `name`, or `defaultValue` when none is stored.
    Variant ReadProperty(std::wstring_view name, const Variant& defaultValue = {}) const;
    // Stores `value` under `name`, or removes the key when `value` equals `defaultValue`.
    void WriteProperty(std::wstring_view name, const Variant& value,
                       const Variant& defaultValue = {});

    bool Contains(std::wstring_view name) const { return Find(name) != nullptr; }
    // The stored keys and values, in the order they were first written.
    const std::vector<Entry>& Entries() const noexcept { return entries_; }

private:
    const Entry* Find(std::wstring_view name) const;

    std::vector<Entry> entries_; // few keys: a linear search keeps the writing order for free
};

} // namespace runtime
