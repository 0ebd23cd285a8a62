// Entry-name checks and UTF conversions.
#include "entry_path.h"

#include "ascii.h"

#include <array>

namespace tarnvik::arc {
namespace {

// Both kinds of slash count as separators, so the components that is_safe_entry_path checks are
// the same ones that extraction_path turns into folders.
bool is_separator(char16_t c) noexcept {
    return c == u'/' || c == u'\\';
}

// CON, PRN, AUX, NUL, COM1-9, LPT1-9, CONIN$, CONOUT$, with or without an extension.
bool is_device_name(std::u16string_view component) noexcept {
    // The stem is the text before the first dot; with no dot, find gives npos and substr keeps the
    // whole component. Trailing spaces are trimmed, so "NUL .txt" gives stem "NUL" and is still
    // caught.
    std::u16string_view stem = component.substr(0, component.find(u'.'));
    while (!stem.empty() && stem.back() == u' ')
        stem.remove_suffix(1);
    static constexpr std::array<std::string_view, 6> kPlain = {"CON", "PRN",    "AUX",
                                                               "NUL", "CONIN$", "CONOUT$"};
    for (std::string_view d : kPlain)
        if (equals_ascii_nocase(stem, d))
            return true;
    // Only a stem of exactly four characters can be a port: "com7" matches, "COM10" and "COM" do
    // not.
    if (stem.size() == 4 && (equals_ascii_nocase(stem.substr(0, 3), std::string_view("COM")) ||
                             equals_ascii_nocase(stem.substr(0, 3), std::string_view("LPT")))) {
        const char16_t d = stem[3];
        // Windows also treats the superscript digits 1, 2 and 3 as port numbers.
        return (d >= u'1' && d <= u'9') || d == u'\u00B9' || d == u'\u00B2' || d == u'\u00B3';
    }
    return false;
}

bool is_safe_component(std::u16string_view c) noexcept {
    if (c.empty() || c == u"." || c == u"..")
        return false;
    if (c.back() == u'.' || c.back() == u' ')
        return false;
    // Characters below 0x20 are control characters and are rejected along with the reserved
    // punctuation.
    for (char16_t ch : c) {
        if (ch < 0x20 || ch == u':' || ch == u'<' || ch == u'>' || ch == u'"' || ch == u'|' ||
            ch == u'?' || ch == u'*')
            return false;
    }
    return !is_device_name(c);
}

} // namespace

// Trailing separators go first, so with sep '\\' the name "a/b\\c/" becomes "a\\b\\c" and a folder
// entry "dir/" becomes "dir".
std::u16string extraction_path(std::u16string_view name, char16_t sep) {
    while (!name.empty() && is_separator(name.back()))
        name.remove_suffix(1);
    std::u16string path(name);
    for (char16_t& c : path)
        if (is_separator(c))
            c = sep;
    return path;
}

bool is_safe_entry_path(std::u16string_view name) noexcept {
    // A leading separator would make the path absolute or UNC. Drive letters and device prefixes
    // fail later, through the ':' or '?' in their first component.
    if (name.empty() || is_separator(name.front()))
        return false;
    std::size_t begin = 0;
    // The loop runs while begin <= size, so the last component is checked too. After it, begin
    // becomes size + 1 and the loop ends.
    while (begin <= name.size()) {
        std::size_t end = begin;
        while (end < name.size() && !is_separator(name[end]))
            ++end;
        // A trailing separator (a folder written as "dir/") is allowed; an empty inner component
        // ("a//b") is not.
        if (end == name.size() && begin == end && begin > 0)
            break;
        if (!is_safe_component(name.substr(begin, end - begin)))
            return false;
        begin = end + 1;
    }
    return true;
}

bool utf16_to_utf8(std::u16string_view in, std::string& out) {
    out.clear();
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        std::uint32_t c = in[i];
        // A high surrogate (D800 to DBFF) must be followed by a low one (DC00 to DFFF). A lone low
        // surrogate, or a high one at the end of the input, fails.
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c > 0xDBFF || i + 1 >= in.size() || in[i + 1] < 0xDC00 || in[i + 1] > 0xDFFF)
                return false;
            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (in[++i] - 0xDC00u);
        }
        // The number of UTF-8 bytes depends on the range: one below 0x80, two below 0x800, three
        // below 0x10000, and four up to 0x10FFFF.
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return true;
}

bool utf8_to_utf16(std::string_view in, std::u16string& out) {
    out.clear();
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size();) {
        const unsigned char b = static_cast<unsigned char>(in[i]);
        std::uint32_t c;
        std::size_t n;
        // The lead byte gives the number n of continuation bytes and the payload bits it carries.
        // A stray continuation byte (10xxxxxx) or a byte F8 or above is rejected.
        if (b < 0x80) {
            c = b;
            n = 0;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            n = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            n = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            n = 3;
        } else {
            return false;
        }
        for (std::size_t k = 1; k <= n; ++k) {
            if (i + k >= in.size())
                return false;
            const unsigned char t = static_cast<unsigned char>(in[i + k]);
            if ((t & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (t & 0x3F);
        }
        // kMin rejects overlong forms: C0 80 decodes to 0 with n = 1, which is below 0x80. Values
        // past 0x10FFFF and encoded surrogates are rejected too.
        static constexpr std::uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        if (c < kMin[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        // Code points above the 16-bit range are split into a high and a low surrogate.
        if (c >= 0x10000) {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
        i += n + 1;
    }
    return true;
}

} // namespace tarnvik::arc
