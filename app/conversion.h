// The conversion of a game folder between the game versions; usable without any window: the
// questions and messages go through a Prompter.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

namespace app {

// How far the archiver is with an extraction, as it reports it.
struct Progress {
    std::uint64_t filesDone = 0;
    std::uint64_t filesTotal = 0;
    std::uint64_t bytesDone = 0;
    std::uint64_t bytesTotal = 0;
};

// The questions and messages of a conversion, and how the time passes while the archiver runs.
class Prompter {
public:
    virtual ~Prompter() = default;
    // A Yes/No question (Yes the default, no icon); true for Yes.
    virtual bool AskYesNo(const std::wstring& text, const std::wstring& title) = 0;
    // A message with an OK button only, no icon.
    virtual void Tell(const std::wstring& text, const std::wstring& title) = 0;
    // Returns the index of one of `handles` once it is signalled. By default the thread just
    // blocks.
    virtual std::size_t WaitForAny(std::span<const HANDLE> handles);
    // The extraction has got as far as `progress`; the first call comes when it starts.
    virtual void ShowProgress(const Progress&) {}
    // The extraction is over; called before any message that follows it.
    virtual void EndProgress() {}
};

// Converts the game folder to each version whose choice value is 1, asking first. A conversion
// either completes or, whatever fails, leaves the game folder as it was. Throws
// runtime::RuntimeError (after the undo).
void RunConversion(std::int32_t check1, std::int32_t check2, std::int32_t check3, Prompter& ui);

} // namespace app
