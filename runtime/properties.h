// Properties by name, listed once. Each class of the object model declares one table of rows
// (name, value type, getter, setter); the table names the table of the class it derives from,
// and Object::Property and Object::SetProperty walk the rows up that chain. A row is made by a
// typed maker of Rows<C> from the class's own C++ accessors, so each accessor is named in one
// row only, and a row whose accessors do not fit its value type does not compile.
#pragma once

#include "runtime/units.h"
#include "runtime/variant.h"

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace runtime {

class Object;

// The type of a property's value. A written value converts as the variant's As* functions
// convert it; a value they cannot convert leaves a number or a flag as it is, makes a colour
// 0 (black) and is refused by a font.
enum class ValueType { Bool, Int32, Double, Color, String, Font, Object };

struct PropertyRow {
    std::wstring_view name;
    ValueType type = ValueType::Bool;
    Variant (*get)(const Object&) = nullptr;
    // False when the object refuses the value; null for a read-only property.
    bool (*set)(Object&, const Variant&) = nullptr;
};

struct PropertyTable {
    std::span<const PropertyRow> rows;
    const PropertyTable* base = nullptr; // the table of the class derived from
    // Names answered besides the rows, which no list can hold (a record set's field names).
    std::optional<Variant> (*others)(const Object&, std::wstring_view name) = nullptr;
};

// The row named `name` (letter case ignored) in `table` or up its chain; the most derived
// class's row first. Null when there is none.
const PropertyRow* FindRow(const PropertyTable& table, std::wstring_view name);

// Several lists of rows as one: a class's own rows after the shared ones it takes.
template <std::size_t... N>
constexpr std::array<PropertyRow, (N + ...)> JoinRows(const std::array<PropertyRow, N>&... parts) {
    std::array<PropertyRow, (N + ...)> all{};
    std::size_t at = 0;
    ((std::ranges::copy(parts, all.begin() + static_cast<std::ptrdiff_t>(at)), at += N), ...);
    return all;
}

// "hWnd" as the object model reads it: window handles fit 32 bits on 64-bit Windows too.
template <class C> std::int32_t WindowNumber(const C& c) {
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(c.hWnd()));
}

namespace detail {

// How each value type travels in a variant.
template <ValueType> struct Value;
template <> struct Value<ValueType::Bool> {
    using Type = bool;
    static Variant Out(bool v) { return Variant(v); }
    static std::optional<bool> In(const Variant& v, bool current) { return AsBool(v, current); }
};
template <> struct Value<ValueType::Int32> {
    using Type = std::int32_t;
    static Variant Out(std::int32_t v) { return Variant(v); }
    static std::optional<std::int32_t> In(const Variant& v, std::int32_t current) {
        return AsInt32(v, current);
    }
};
template <> struct Value<ValueType::Double> {
    using Type = double;
    static Variant Out(double v) { return Variant(v); }
    static std::optional<double> In(const Variant& v, double current) {
        return AsDouble(v, current);
    }
};
template <> struct Value<ValueType::Color> {
    using Type = OleColor;
    static Variant Out(OleColor v) { return Variant(static_cast<std::int32_t>(v)); }
    static std::optional<OleColor> In(const Variant& v, OleColor) {
        return static_cast<OleColor>(AsInt32(v));
    }
};
template <> struct Value<ValueType::String> {
    using Type = std::wstring;
    static Variant Out(std::wstring v) { return Variant(std::move(v)); }
    static std::optional<std::wstring> In(const Variant& v, const std::wstring&) {
        return AsString(v);
    }
};
template <> struct Value<ValueType::Font> {
    using Type = FontRef;
    static Variant Out(FontRef v) { return Variant(std::move(v)); }
    static std::optional<FontRef> In(const Variant& v, const FontRef&) {
        FontRef font = AsFont(v);
        return font ? std::optional<FontRef>(std::move(font)) : std::nullopt;
    }
};
template <> struct Value<ValueType::Object> {
    using Type = Object*;
    static Variant Out(Object* v) { return Variant(v); }
};

// Whether an accessor's C++ type `T` is a value of `type`: integers and enumerations are Int32,
// a colour is an OleColor, an object any pointer to one.
template <ValueType type, class T> constexpr bool Fits() {
    if constexpr (type == ValueType::Bool) {
        return std::same_as<T, bool>;
    } else if constexpr (type == ValueType::Int32) {
        return (std::integral<T> && !std::same_as<T, bool>) || std::is_enum_v<T>;
    } else if constexpr (type == ValueType::Double) {
        return std::same_as<T, double>;
    } else if constexpr (type == ValueType::Color) {
        return std::same_as<T, OleColor>;
    } else if constexpr (type == ValueType::String) {
        return std::same_as<T, std::wstring>;
    } else if constexpr (type == ValueType::Font) {
        return std::same_as<T, FontRef>;
    } else {
        return std::is_pointer_v<T> && std::is_convertible_v<T, Object*>;
    }
}

} // namespace detail

// The row makers of class C. `get` is a const member function, a data member or a function
// taking `const C&`; `set`, when given, a member function, a data member or a function taking
// `C&` and the value. A setter that returns bool says whether it took the value.
template <class C> struct Rows {
    template <auto get, auto set = nullptr>
    static constexpr PropertyRow Bool(std::wstring_view name) {
        return Make<ValueType::Bool, get, set>(name);
    }
    template <auto get, auto set = nullptr>
    static constexpr PropertyRow Int32(std::wstring_view name) {
        return Make<ValueType::Int32, get, set>(name);
    }
    template <auto get, auto set = nullptr>
    static constexpr PropertyRow Double(std::wstring_view name) {
        return Make<ValueType::Double, get, set>(name);
    }
    template <auto get, auto set = nullptr>
    static constexpr PropertyRow Color(std::wstring_view name) {
        return Make<ValueType::Color, get, set>(name);
    }
    template <auto get, auto set = nullptr>
    static constexpr PropertyRow String(std::wstring_view name) {
        return Make<ValueType::String, get, set>(name);
    }
    template <auto get, auto set = nullptr>
    static constexpr PropertyRow Font(std::wstring_view name) {
        return Make<ValueType::Font, get, set>(name);
    }
    // Objects (a collection, a container, an item) are read only.
    template <auto get> static constexpr PropertyRow Object(std::wstring_view name) {
        return Make<ValueType::Object, get, nullptr>(name);
    }

private:
    template <auto get>
    using Got = std::remove_cvref_t<std::invoke_result_t<decltype(get), const C&>>;

    template <ValueType type, auto get, auto set>
    static constexpr PropertyRow Make(std::wstring_view name) {
        static_assert(detail::Fits<type, Got<get>>(), "the getter's type is not the row's type");
        PropertyRow row{name, type, &Read<type, get>, nullptr};
        if constexpr (!std::is_null_pointer_v<decltype(set)>) {
            row.set = &Write<type, get, set>;
        }
        return row;
    }

    template <ValueType type, auto get> static Variant Read(const runtime::Object& object) {
        using Type = typename detail::Value<type>::Type;
        return detail::Value<type>::Out(
            static_cast<Type>(std::invoke(get, static_cast<const C&>(object))));
    }

    template <ValueType type, auto get, auto set>
    static bool Write(runtime::Object& object, const Variant& value) {
        using Type = typename detail::Value<type>::Type;
        using G = Got<get>;
        C& c = static_cast<C&>(object);
        std::optional<Type> taken =
            detail::Value<type>::In(value, static_cast<Type>(std::invoke(get, std::as_const(c))));
        if (!taken) {
            return false;
        }
        G given = static_cast<G>(std::move(*taken));
        if constexpr (std::is_member_object_pointer_v<decltype(set)>) {
            c.*set = std::move(given);
            return true;
        } else if constexpr (std::same_as<std::invoke_result_t<decltype(set), C&, G>, bool>) {
            return std::invoke(set, c, std::move(given));
        } else {
            std::invoke(set, c, std::move(given));
            return true;
        }
    }
};

// The rows of a class with a back and a fore colour: "BackColor", "ForeColor".
template <class C>
inline constexpr std::array<PropertyRow, 2> kColorRows{
    Rows<C>::template Color<&C::BackColor, &C::SetBackColor>(L"BackColor"),
    Rows<C>::template Color<&C::ForeColor, &C::SetForeColor>(L"ForeColor"),
};

} // namespace runtime
