// Entry names from archives: the checks that keep extraction inside its destination, and the
// conversions between the archive's UTF-16 and the host's encodings.
#pragma once

#include <string>
#include <string_view>

namespace tarnvik::arc {

// True when name is a relative path made only of ordinary components: not empty, no leading
// separator, drive letter, UNC or device prefix, no "." or ".." component, no ':' (alternate
// data streams, drives), no Windows device name (CON, NUL, COM1...; also with an extension), no
// component ending in a dot or space (Windows strips those, which could turn "..." into a
// parent reference), no control characters or characters Windows forbids in names.
// Both '/' and '\' separate components.
bool is_safe_entry_path(std::u16string_view name) noexcept;

// The path, relative to the destination, under which extraction creates the entry name: every
// separator made sep, trailing separators dropped. Listing and extraction both use it, so a
// listing names exactly what extraction writes.
std::u16string extraction_path(std::u16string_view name, char16_t sep);

// UTF-16 to UTF-8; false on an unpaired surrogate.
bool utf16_to_utf8(std::u16string_view in, std::string& out);
// UTF-8 to UTF-16; false on malformed input.
bool utf8_to_utf16(std::string_view in, std::u16string& out);

} // namespace tarnvik::arc
