// Text helpers every layer above the archiver shares: names compared as the file system compares
// them, and UTF-16 text to and from UTF-8 (exception messages, logs, the conversion's journal
// and the archiver's listing).
#pragma once

#include <string>
#include <string_view>

namespace runtime {

// Orders two names without regard to letter case, ordinally (the file system's rule, not a
// locale's): negative, zero or positive as a sorts before, with or after b.
int CompareNames(std::wstring_view a, std::wstring_view b);

// Whether two names are equal without regard to letter case.
inline bool SameName(std::wstring_view a, std::wstring_view b) {
    return CompareNames(a, b) == 0;
}

// The UTF-8 form of UTF-16 text; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::wstring_view text);
// The UTF-16 form of UTF-8 text; empty when the text is not valid UTF-8.
std::wstring FromUtf8(std::string_view text);

} // namespace runtime
