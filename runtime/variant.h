// The small variant that properties are read and written through, by name or in a bag.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace runtime {

class Font;
class Object;
using FontRef = std::shared_ptr<const Font>;

// An object alternative is borrowed: it belongs to whoever answered the property, and a reader
// uses it only within the call that read it.
using Variant =
    std::variant<std::monostate, bool, std::int32_t, double, std::wstring, FontRef, Object*>;

// Equality as a property bag needs it: numbers compare by value whatever their kind, strings
// exactly, fonts by what they describe, other objects by identity.
bool SameValue(const Variant& a, const Variant& b);

// Conversions that fall back to `fallback` when the variant holds something else.
std::int32_t AsInt32(const Variant& v, std::int32_t fallback = 0);
double AsDouble(const Variant& v, double fallback = 0);
bool AsBool(const Variant& v, bool fallback = false);
std::wstring AsString(const Variant& v);
FontRef AsFont(const Variant& v);
// The object a variant holds (a font included); null for every other value.
Object* AsObject(const Variant& v);

} // namespace runtime
