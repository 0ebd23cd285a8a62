// The journal's text form.
#include "app/journal.h"

#include "runtime/text.h"

#include <windows.h>

#include <array>
#include <charconv>
#include <cstdint>

namespace app {
namespace {

// ParseJournal accepts a journal only when its first line equals this text exactly.
constexpr std::string_view kFirstLine = "tarnvik conversion journal 2";
constexpr std::string_view kCheckKey = "check ";

// Maps states to names both ways; a state missing here gets no state line from FormatJournal, and
// ParseJournal then refuses the journal.
constexpr std::array<std::pair<JournalState, std::string_view>, 5> kStateNames = {{
    {JournalState::Prepared, "prepared"},
    {JournalState::Extracting, "extracting"},
    {JournalState::AddingImage, "adding-image"},
    {JournalState::Committed, "committed"},
    {JournalState::RolledBack, "rolled-back"},
}};

// Standard reflected CRC-32 (polynomial 0xEDB88320, all-ones start, final inversion); 0u - (crc &
// 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is applied without a
// branch.
std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// Succeeds only when the whole text is a number, so "12x", an empty text and a value too large for
// Number all fail.
template <typename Number> bool ParseNumber(std::string_view text, Number& value, int base = 10) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

void AddLines(std::string& out, std::string_view key, const std::vector<std::wstring>& paths) {
    for (const std::wstring& path : paths)
        out.append(key).append(" ").append(runtime::ToUtf8(path)).append("\n");
}

} // namespace

// Splits at both "\" and "/" and refuses a leading separator, an empty part from a doubled or
// trailing separator, "." or "..", and any part holding one of the characters listed below;
// "a\..\b" and "C:x" fail, "a/b\c" passes.
bool IsSafeRelativePath(std::wstring_view path) {
    if (path.empty() || path.front() == L'\\' || path.front() == L'/')
        return false;
    for (std::wstring_view rest = path;;) {
        const auto slash = rest.find_first_of(L"\\/");
        const std::wstring_view part = rest.substr(0, slash);
        if (part.empty() || part == L"." || part == L".." ||
            part.find_first_of(L":*?\"<>|") != std::wstring_view::npos)
            return false;
        if (slash == std::wstring_view::npos)
            return true;
        rest.remove_prefix(slash + 1);
    }
}

// The check line is computed last over every byte written before it, so it must stay the final
// line; its value is lowercase hex without leading zeros, at most eight digits.
std::string FormatJournal(const Journal& journal) {
    std::string out(kFirstLine);
    out += "\n";
    out += "target " + runtime::ToUtf8(journal.target) + "\n";
    out += "backup " + runtime::ToUtf8(journal.backupFolder) + "\n";
    for (const auto& [state, name] : kStateNames)
        if (state == journal.state)
            out.append("state ").append(name).append("\n");
    // Without this line the parsed journal keeps the archiver value a default Journal has.
    if (journal.archiver.id != 0)
        out += "archiver " + std::to_string(journal.archiver.id) + " " +
               std::to_string(journal.archiver.creationTime) + "\n";
    AddLines(out, "created", journal.createdFiles);
    AddLines(out, "folder", journal.createdFolders);
    AddLines(out, "removed", journal.removedFolders);
    AddLines(out, "saved", journal.savedFiles);
    AddLines(out, "kept", journal.keptFiles);
    char check[16];
    const auto end = std::to_chars(check, check + sizeof check, Crc32(out), 16).ptr;
    out.append(kCheckKey).append(check, end).append("\n");
    return out;
}

std::optional<Journal> ParseJournal(std::string_view text) {
    // The check line covers every byte before it.
    if (text.size() < 2 || text.back() != '\n')
        return std::nullopt;
    // The search starts before the final newline to find the one ending the previous line; when
    // there is none, npos + 1 wraps to 0 and the check below refuses the text.
    const auto checkAt = text.rfind('\n', text.size() - 2) + 1;
    const std::string_view checkLine = text.substr(checkAt, text.size() - 1 - checkAt);
    std::uint32_t check = 0;
    // The CRC covers the text up to and including the newline before the check line, matching
    // FormatJournal.
    if (checkAt == 0 || !checkLine.starts_with(kCheckKey) ||
        !ParseNumber(checkLine.substr(kCheckKey.size()), check, 16) ||
        check != Crc32(text.substr(0, checkAt)))
        return std::nullopt;

    Journal journal;
    bool first = true, haveTarget = false, haveBackup = false, haveState = false;
    // Each body line ends with a newline, because checkAt follows one, so find never fails here.
    for (std::string_view rest = text.substr(0, checkAt); !rest.empty();) {
        const auto newline = rest.find('\n');
        const std::string_view line = rest.substr(0, newline);
        rest.remove_prefix(newline + 1);
        if (first) {
            if (line != kFirstLine)
                return std::nullopt;
            first = false;
            continue;
        }
        const auto space = line.find(' ');
        // A line without a space, or with nothing after its first space, is refused, so no value
        // is ever empty.
        if (space == std::string_view::npos || space + 1 == line.size())
            return std::nullopt;
        const std::string_view key = line.substr(0, space), value = line.substr(space + 1);
        if (key == "target") {
            journal.target = runtime::FromUtf8(value);
            haveTarget = true;
        } else if (key == "backup") {
            journal.backupFolder = runtime::FromUtf8(value);
            // The backup folder must be non-empty, unlike the target, which only needs its line.
            haveBackup = !journal.backupFolder.empty();
        } else if (key == "state") {
            // An unknown state name sets nothing; a later known state line overwrites an earlier
            // one.
            for (const auto& [state, name] : kStateNames)
                if (name == value) {
                    journal.state = state;
                    haveState = true;
                }
        } else if (key == "archiver") {
            // Both numbers must be whole decimal values separated by the first space.
            const auto gap = value.find(' ');
            if (gap == std::string_view::npos ||
                !ParseNumber(value.substr(0, gap), journal.archiver.id) ||
                !ParseNumber(value.substr(gap + 1), journal.archiver.creationTime))
                return std::nullopt;
        } else if (key == "created") {
            journal.createdFiles.push_back(runtime::FromUtf8(value));
        } else if (key == "folder") {
            journal.createdFolders.push_back(runtime::FromUtf8(value));
        } else if (key == "removed") {
            journal.removedFolders.push_back(runtime::FromUtf8(value));
        } else if (key == "saved") {
            journal.savedFiles.push_back(runtime::FromUtf8(value));
        } else if (key == "kept") {
            journal.keptFiles.push_back(runtime::FromUtf8(value));
        } else {
            return std::nullopt;
        }
    }
    if (!haveTarget || !haveBackup || !haveState)
        return std::nullopt;
    // Every listed path must pass IsSafeRelativePath; the target and backup values are not checked
    // here.
    for (const auto* paths : {&journal.createdFiles, &journal.createdFolders,
                              &journal.removedFolders, &journal.savedFiles, &journal.keptFiles})
        for (const std::wstring& path : *paths)
            if (!IsSafeRelativePath(path))
                return std::nullopt;
    return journal;
}

} // namespace app
