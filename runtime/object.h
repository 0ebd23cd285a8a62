// The one small interface that the run time's objects answer: controls, forms, fonts and the
// collections some controls hold. A reader asks for a property by name and, for a collection,
// for its count and its items, without knowing the concrete class behind it.
#pragma once

#include "runtime/properties.h"
#include "runtime/variant.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace runtime {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // A property by name (letter case ignored); nothing when the object has no such property.
    std::optional<Variant> Property(std::wstring_view name) const;
    // Writes a property by name; false when the object has no such property, it is read-only
    // or the object refuses the value.
    bool SetProperty(std::wstring_view name, const Variant& value);

    // The rows of the object's class and, through them, of the classes it derives from. Every
    // class with properties of its own overrides this with its table.
    static const PropertyTable kProperties;
    virtual const PropertyTable& Properties() const { return kProperties; }

    // The number of items of a collection; 0 for other objects.
    virtual std::int32_t Count() const { return 0; }
    // Item `index` of a collection, counting from 1; null when out of range.
    virtual Object* Item(std::int32_t index) const {
        (void)index;
        return nullptr;
    }
};

// A collection of a control's items (its panels, tabs, columns): "Count", and Item(i) from 1.
class Collection : public Object {
public:
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }
};

// The items a control owns (its panels, tabs, columns), in the order they were added.
template <class T> class Items final : public Collection {
public:
    std::int32_t Count() const override { return static_cast<std::int32_t>(items_.size()); }
    T* Item(std::int32_t index) const override {
        return index >= 1 && index <= Count() ? items_[static_cast<std::size_t>(index - 1)].get()
                                              : nullptr;
    }
    T& Add(std::unique_ptr<T> item) {
        items_.push_back(std::move(item));
        return *items_.back();
    }
    auto begin() const noexcept { return items_.begin(); }
    auto end() const noexcept { return items_.end(); }

private:
    std::vector<std::unique_ptr<T>> items_;
};

} // namespace runtime
