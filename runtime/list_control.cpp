// List boxes and combo boxes alike.
#include "runtime/list_control.h"

namespace runtime {

using R = Rows<ListControl>;
constexpr PropertyRow kRows[] = {
    R::Int32<&ListControl::ListCount>(L"ListCount"),
    R::Int32<&ListControl::ListIndex, &ListControl::SetListIndex>(L"ListIndex"),
};
constinit const PropertyTable ListControl::kProperties{kRows, &IntrinsicControl::kProperties};

} // namespace runtime
