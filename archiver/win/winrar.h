// What the three parts of WinRAR.exe share: messages, error texts, reading files at offsets and
// folder creation. The command line (winrar.cpp) hands a parsed command to extraction
// (winrar_extract.cpp) or to adding (winrar_add.cpp).
#pragma once

#include "command_line.h"
#include "file_reader.h"
#include "handles.h"
#include "reader.h"
#include "status.h"

#include <windows.h>

#include <cstddef>
#include <string>

namespace tarnvik::arc {

// Messages go to standard error when the caller attached one; otherwise to a message box,
// unless -ibck asked for no window.
void set_background(bool background) noexcept;
void say(const std::wstring& text);

// The system's text for a Win32 error, with its number.
std::wstring error_text(DWORD code);

// UTF-8 and the wide strings of the Win32 API (UTF-16). An unpaired surrogate or malformed
// UTF-8 converts as far as it is valid.
std::string to_utf8(const std::wstring& w);
std::wstring from_utf8(const std::string& s);

// A file opened for reading at any offset (file_reader.h).
class ArchiveFile : public ArchiveReader {
public:
    // Returns 0 or the Win32 error.
    DWORD open(const std::wstring& path);
    void close() noexcept { file_.reset(); }
    HANDLE handle() const noexcept { return file_.get(); }

    std::uint64_t size() const noexcept override { return size_; }
    bool read(std::uint64_t offset, std::uint8_t* buf, std::size_t n) override;

private:
    UniqueFile file_;
    std::uint64_t size_ = 0;
};

bool is_directory(const std::wstring& path);
// Creates a folder, or accepts one that exists under any letter case.
bool ensure_directory(const std::wstring& path);
// Creates every missing folder of path, which may be relative.
bool ensure_directories(const std::wstring& path);

int extract(const Command<std::wstring>& cmd);
int add(const Command<std::wstring>& cmd);

} // namespace tarnvik::arc
