// Texts and exit codes for Status values.
#include "status.h"

namespace tarnvik::arc {

// Each Status maps to a fixed string literal, so callers may keep the pointer for as long as they
// like and never free it. A value outside the enum, such as one cast from an int, falls through to
// "unknown error".
const char* status_text(Status s) noexcept {
    switch (s) {
    case Status::ok:
        return "ok";
    case Status::more_input:
        return "more input needed";
    case Status::truncated:
        return "unexpected end of data";
    case Status::data_error:
        return "data error";
    case Status::crc_mismatch:
        return "CRC mismatch";
    case Status::unsupported:
        return "unsupported feature";
    case Status::limit_exceeded:
        return "size above the memory limit";
    case Status::unsafe_name:
        return "unsafe entry name";
    case Status::not_archive:
        return "not an archive of the expected format";
    case Status::io_error:
        return "read or write error";
    }
    return "unknown error";
}

// The three decoding failures and a leftover more_input all report exit_fatal. io_error always
// maps to exit_write and never to exit_open. exit_warning, exit_usage and exit_module are never
// returned here.
int exit_code_for(Status s) noexcept {
    switch (s) {
    case Status::ok:
        return exit_ok;
    case Status::more_input:
    case Status::truncated:
    case Status::data_error:
    case Status::crc_mismatch:
        return exit_fatal;
    case Status::unsupported:
        return exit_unsupported;
    case Status::limit_exceeded:
        return exit_memory;
    case Status::unsafe_name:
        return exit_unsafe;
    case Status::not_archive:
        return exit_not_archive;
    case Status::io_error:
        return exit_write;
    }
    return exit_fatal;
}

} // namespace tarnvik::arc
