// The defaults of the object interface: no properties.
#include "runtime/object.h"

namespace runtime {

std::optional<Variant> Object::Property(std::wstring_view) const {
    return std::nullopt;
}

bool Object::SetProperty(std::wstring_view, const Variant&) {
    return false;
}

} // namespace runtime
