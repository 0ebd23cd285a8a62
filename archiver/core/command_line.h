// The archiver's command line, shared by WinRAR.exe (wide strings) and the native front end:
//   x [-o+] [-ibck] [-bsp1] ARCHIVE DEST   extract with full paths under DEST, overwriting
//   a [-ibck] ARCHIVE FILE                 add FILE to the ZIP archive ARCHIVE
//   t ARCHIVE                              test: decode everything and check every CRC
//   lb ARCHIVE                             list the paths x would create, one a line
// Switches may come anywhere (up to "--"); -o+ and -y both mean "overwrite"; -mtN decodes with
// at most N threads (1 to 64; default: one per processor); -bsp1 reports progress on standard
// output.
#pragma once

#include "ascii.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarnvik::arc {

template <class Str> struct Command {
    char op = 0;             // 'x', 'a', 't' or 'l' (lb)
    bool overwrite = true;   // -o- asks to keep existing files
    bool background = false; // -ibck: never show a window
    bool progress = false;   // -bsp1: progress lines on standard output
    unsigned threads = 0;    // -mtN; 0: one per processor
    Str archive;
    Str target; // DEST for x, FILE for a
};

inline const char* usage_text() {
    return "usage: WinRAR x [-o+|-o-] [-ibck] [-mtN] [-bsp1] ARCHIVE DEST\n"
           "       WinRAR a [-ibck] ARCHIVE.zip FILE\n"
           "       WinRAR t ARCHIVE\n"
           "       WinRAR lb [-ibck] ARCHIVE";
}

namespace detail {
// The N of -mtN; a value above 64 when it is not a number from 1 to 64.
template <class Str> unsigned parse_threads(const Str& a) {
    unsigned n = 0;
    for (std::size_t i = 3; i < a.size(); ++i) {
        if (a[i] < '0' || a[i] > '9')
            return 65;
        n = n * 10 + unsigned(a[i] - '0');
    }
    return n == 0 ? 65 : n;
}
} // namespace detail

// args excludes the program name. False with error set on a usage error; -ibck is still
// recorded then, so the caller knows whether it may show a window.
template <class Str>
bool parse_command(const std::vector<Str>& args, Command<Str>& cmd, std::string& error) {
    using namespace std::string_view_literals;
    using detail::parse_threads;
    std::vector<const Str*> positional;
    bool options_done = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const Str& a = args[i];
        if (!options_done && !a.empty() && a[0] == '-') {
            if (equals_ascii_nocase(a, "-ibck"sv) || equals_ascii_nocase(a, "-inul"sv))
                cmd.background = true;
            else if (equals_ascii_nocase(a, "-o+"sv) || equals_ascii_nocase(a, "-y"sv))
                cmd.overwrite = true;
            else if (equals_ascii_nocase(a, "-o-"sv))
                cmd.overwrite = false;
            else if (equals_ascii_nocase(a, "-bsp1"sv))
                cmd.progress = true;
            else if (equals_ascii_nocase(a, "--"sv))
                options_done = true;
            else if (a.size() >= 4 && a.size() <= 5 && (a[1] == 'm' || a[1] == 'M') &&
                     (a[2] == 't' || a[2] == 'T'))
                cmd.threads = parse_threads(a);
            else
                error = "unknown switch";
            if (cmd.threads > 64)
                error = "-mt takes a number of threads from 1 to 64";
            continue;
        }
        positional.push_back(&a);
    }
    if (args.empty()) {
        error = "no command given";
        return false;
    }
    if (equals_ascii_nocase(args[0], "x"sv))
        cmd.op = 'x';
    else if (equals_ascii_nocase(args[0], "a"sv))
        cmd.op = 'a';
    else if (equals_ascii_nocase(args[0], "t"sv))
        cmd.op = 't';
    else if (equals_ascii_nocase(args[0], "lb"sv))
        cmd.op = 'l';
    else
        error = "unknown command";
    if (!error.empty())
        return false;
    const std::size_t want = cmd.op == 't' || cmd.op == 'l' ? 1 : 2;
    if (positional.size() != want) {
        error = cmd.op == 'x'   ? "x needs an archive and a destination folder"
                : cmd.op == 'a' ? "a needs an archive and a file to add"
                : cmd.op == 't' ? "t needs an archive"
                                : "lb needs an archive";
        return false;
    }
    cmd.archive = *positional[0];
    if (want == 2)
        cmd.target = *positional[1];
    return true;
}

} // namespace tarnvik::arc
