// ASCII letter case for names and switches: Windows matches file names without regard to the
// case of ASCII letters (and the archiver's switches are matched the same way). Works on
// characters of any width, so narrow, wide and UTF-16 strings share one comparison.
#pragma once

#include <cstddef>

namespace tarnvik::arc {

template <class Char> constexpr Char ascii_lower(Char c) noexcept {
    return c >= Char('A') && c <= Char('Z') ? Char(c + ('a' - 'A')) : c;
}

// True when a and b (anything with size() and operator[]) have the same length and equal
// characters once ASCII letters are folded; other characters compare as they are.
template <class A, class B> constexpr bool equals_ascii_nocase(const A& a, const B& b) noexcept {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(char32_t(a[i])) != ascii_lower(char32_t(b[i])))
            return false;
    return true;
}

} // namespace tarnvik::arc
