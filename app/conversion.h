// The conversion of a game folder between the game versions; usable without any window: the
// questions and messages go through a Prompter.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace app {

// The questions and messages of a conversion, and how the time passes while the archiver runs.
class Prompter {
public:
    virtual ~Prompter() = default;
    // A Yes/No question (Yes the default, no icon); true for Yes.
    virtual bool AskYesNo(const std::wstring& text, const std::wstring& title) = 0;
    // A message with an OK button only, no icon.
    virtual void Tell(const std::wstring& text, const std::wstring& title) = 0;
    // Returns once the archiver's `process` has ended. By default the thread just blocks.
    virtual void WaitForArchiver(HANDLE process);
};

// Converts the game folder to each version whose choice value is 1, asking first. Throws
// runtime::RuntimeError.
void RunConversion(std::int32_t check1, std::int32_t check2, std::int32_t check3, Prompter& ui);

} // namespace app
