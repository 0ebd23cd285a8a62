// The small variant that properties are read and written through, by name or in a bag.
#pragma once

#include "runtime/font.h"

#include <cstdint>
#include <string>
#include <variant>

namespace runtime {

using Variant = std::variant<std::monostate, bool, std::int32_t, double, std::wstring, FontRef>;

// Equality as a property bag needs it: numbers compare by value whatever their kind, strings
// exactly, fonts by what they describe.
bool SameValue(const Variant& a, const Variant& b);

// Conversions that fall back to `fallback` when the variant holds something else.
std::int32_t AsInt32(const Variant& v, std::int32_t fallback = 0);
bool AsBool(const Variant& v, bool fallback = false);
std::wstring AsString(const Variant& v);
FontRef AsFont(const Variant& v);

} // namespace runtime
