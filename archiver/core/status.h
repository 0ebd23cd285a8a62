// Result of every decoding and archive operation, and the exit codes of the archiver programs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnvik::arc {

enum class Status : int {
    ok = 0,
    more_input,     // the decoder used all input it was given and wants more (not a failure)
    truncated,      // the input ended before the data it announced
    data_error,     // corrupt compressed data or header
    crc_mismatch,   // a checksum does not match the data
    unsupported,    // a valid feature this decoder does not implement (coder, encryption)
    limit_exceeded, // a declared size is above the memory cap
    unsafe_name,    // an entry name that could write outside the destination
    not_archive,    // the signature is not the expected format
    io_error,       // reading or writing a file failed
};

const char* status_text(Status s) noexcept;

// Exit codes of WinRAR.exe and of the native front end. The application ignores them; tests and
// people read them.
enum ExitCode : int {
    exit_ok = 0,          // everything done
    exit_warning = 1,     // done, but a time or attribute could not be restored
    exit_fatal = 2,       // corrupt archive, data or CRC error; nothing of a failed folder written
    exit_unsupported = 3, // the archive uses a coder or feature that is not supported
    exit_unsafe = 4,      // an entry name points outside the destination: nothing was written
    exit_write = 5,       // a file or folder could not be created or written
    exit_open = 6,        // the archive or the file to add could not be opened or read
    exit_usage = 7,       // bad command line
    exit_memory = 8,      // a size is above the memory cap, or memory ran out
    exit_module = 9,      // Formats\7z.fmt or Formats\7zxa.dll is missing or broken
    exit_not_archive = 10 // the file is not an archive of the expected format; left untouched
};

// The exit code that reports a failure of this kind.
int exit_code_for(Status s) noexcept;

// A borrowed run of bytes.
struct ByteView {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

} // namespace tarnvik::arc
