// The one small interface that the run time's objects answer: controls, forms, fonts and the
// collections some controls hold. A reader asks for a property by name and, for a collection,
// for its count and its items, without knowing the concrete class behind it.
#pragma once

#include "runtime/variant.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace runtime {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // A property by name (letter case ignored); nothing when the object has no such property.
    virtual std::optional<Variant> Property(std::wstring_view name) const;
    // Writes a property by name; false when the object has no such property or it is read-only.
    virtual bool SetProperty(std::wstring_view name, const Variant& value);
    // The number of items of a collection; 0 for other objects.
    virtual std::int32_t Count() const { return 0; }
    // Item `index` of a collection, counting from 1; null when out of range.
    virtual Object* Item(std::int32_t index) const {
        (void)index;
        return nullptr;
    }
};

} // namespace runtime
