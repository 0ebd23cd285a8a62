// Reading a control's properties for the painters: numbers narrowed as the painters' members
// take them, flags as -1/0, and the parts of a font object.
#pragma once

#include "runtime/control.h"
#include "runtime/object.h"
#include "runtime/variant.h"
#include "skin/draw/looks.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace skin::properties {

// A number rounded to the nearest integer, halves to even; 0 for anything else.
inline std::int32_t Whole(const std::optional<runtime::Variant>& value) {
    return value ? RoundHalfEven(runtime::AsDouble(*value)) : 0;
}

// A number as it is; 0 for anything else.
inline double Number(const std::optional<runtime::Variant>& value) {
    return value ? runtime::AsDouble(*value) : 0;
}

inline std::int16_t Int16(const std::optional<runtime::Variant>& value) {
    return static_cast<std::int16_t>(Whole(value));
}

inline std::uint8_t Byte(const std::optional<runtime::Variant>& value) {
    return static_cast<std::uint8_t>(Whole(value));
}

// -1 for True, 0 for False.
inline std::int16_t Flag(const std::optional<runtime::Variant>& value) {
    return skin::Flag(value && runtime::AsBool(*value));
}

// The object a property holds (a font, a collection); null when it holds none. Valid only
// within the call that read it.
inline runtime::Object* ObjectOf(const std::optional<runtime::Variant>& value) {
    return value ? runtime::AsObject(*value) : nullptr;
}

// Calls f(index, item) for each item of the collection the property `name` of `owner` holds,
// from item 1; an item may be null. Nothing when it holds none.
template <class F> void ForEachItem(const runtime::Object& owner, std::wstring_view name, F&& f) {
    // The variant keeps the collection alive while its items are visited.
    const std::optional<runtime::Variant> value = owner.Property(name);
    runtime::Object* collection = ObjectOf(value);
    if (collection == nullptr)
        return;
    const std::int32_t count = collection->Count();
    for (std::int32_t i = 1; i <= count; ++i)
        f(i, collection->Item(i));
}

// What the tab strip and header painters take of a control's "Font".
struct FontParts {
    std::wstring name;
    std::int16_t size = 0;
    std::int16_t italic = 0;
    std::int16_t underline = 0;
};

inline FontParts FontOf(const runtime::Object& control) {
    FontParts parts;
    // The variant keeps a font alive while its parts are read.
    const std::optional<runtime::Variant> font = control.Property(L"Font");
    if (const runtime::Object* object = ObjectOf(font)) {
        if (const auto name = object->Property(L"Name"))
            parts.name = runtime::AsString(*name);
        parts.size = Int16(object->Property(L"Size"));
        parts.italic = Flag(object->Property(L"Italic"));
        parts.underline = Flag(object->Property(L"Underline"));
    }
    return parts;
}

} // namespace skin::properties
