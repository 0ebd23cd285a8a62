// The named values the engine and the painters share: the colour scheme, the visual state, the
// -1/0 flags of the painters' members, and the one rounding rule of the skin.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

namespace skin {

// The host's ColorScheme property. The painters pick their own colours from it; a value outside
// the four is carried as it is, and each painter documents what it draws for one.
enum ColorScheme : std::int32_t {
    WindowsSystemColors = 1,
    BlueTheme = 2,
    OliveGreenTheme = 3,
    SilverTheme = 4,
};
// The scheme of a new host, of a bag without one and of a dialog whose owner carries none.
inline constexpr ColorScheme kDefaultColorScheme = BlueTheme;

// The property page's list, entry n standing for scheme n + 1. The last name really ends in a
// blank.
inline constexpr std::wstring_view kColorSchemeNames[] = {
    L"WindowsSystemColors",
    L"WinXP BlueTheme Colors",
    L"WinXP OliveGreen Theme Colors",
    L"WinXP SilverTheme Colors ",
};

constexpr bool IsKnownScheme(std::int32_t scheme) noexcept {
    return scheme >= WindowsSystemColors && scheme <= SilverTheme;
}

// Visual state codes, as the painters that take a State member read them.
enum class VisualState : std::int32_t {
    Normal = 0,
    Hot = 1,
    Focused = 2, // accepted by painters, never set by the engine
    Pressed = 3,
    Disabled = 4,
    Released = 5,
};

// A painter's Boolean member: -1 for true, 0 for false.
constexpr std::int16_t Flag(bool on) noexcept {
    return on ? -1 : 0;
}

// Nearest integer, an exact half going to the even neighbour (the default FPU rounding mode).
inline std::int32_t RoundHalfEven(double value) noexcept {
    return static_cast<std::int32_t>(std::lrint(value));
}

} // namespace skin
