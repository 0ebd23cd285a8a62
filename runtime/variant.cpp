// Variant comparison and conversion.
#include "runtime/variant.h"

#include "runtime/font.h"
#include "runtime/object.h"

#include <cmath>
#include <optional>

namespace runtime {

namespace {

std::optional<double> Number(const Variant& v) {
    if (auto* b = std::get_if<bool>(&v)) {
        return *b ? -1.0 : 0.0; // a true Boolean is -1, as the run time stores it
    }
    if (auto* i = std::get_if<std::int32_t>(&v)) {
        return *i;
    }
    if (auto* d = std::get_if<double>(&v)) {
        return *d;
    }
    return std::nullopt;
}

} // namespace

bool SameValue(const Variant& a, const Variant& b) {
    const auto na = Number(a);
    const auto nb = Number(b);
    if (na || nb) {
        return na && nb && *na == *nb;
    }
    if (auto* fa = std::get_if<FontRef>(&a)) {
        auto* fb = std::get_if<FontRef>(&b);
        if (!fb || !*fa || !*fb) {
            return fb && *fa == *fb;
        }
        return (*fa)->SameAs(**fb);
    }
    return a == b;
}

double AsDouble(const Variant& v, double fallback) {
    return Number(v).value_or(fallback);
}

std::int32_t AsInt32(const Variant& v, std::int32_t fallback) {
    if (auto n = Number(v)) {
        return static_cast<std::int32_t>(std::nearbyint(*n));
    }
    return fallback;
}

bool AsBool(const Variant& v, bool fallback) {
    if (auto n = Number(v)) {
        return *n != 0;
    }
    return fallback;
}

std::wstring AsString(const Variant& v) {
    if (auto* s = std::get_if<std::wstring>(&v)) {
        return *s;
    }
    if (auto* i = std::get_if<std::int32_t>(&v)) {
        return std::to_wstring(*i);
    }
    if (auto* b = std::get_if<bool>(&v)) {
        return *b ? L"True" : L"False";
    }
    return {};
}

FontRef AsFont(const Variant& v) {
    if (auto* f = std::get_if<FontRef>(&v)) {
        return *f;
    }
    return nullptr;
}

Object* AsObject(const Variant& v) {
    if (auto* o = std::get_if<Object*>(&v)) {
        return *o;
    }
    if (auto* f = std::get_if<FontRef>(&v)) {
        // A font is shared and never changes, so its SetProperty refuses every write: handing
        // it out through the mutable interface cannot change it.
        return const_cast<Font*>(f->get());
    }
    return nullptr;
}

} // namespace runtime
