// The numbered errors the subclassing and timer services raise.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace services {

// What went wrong, by the number the services have always raised for it.
enum class ServiceErrorCode : std::int32_t {
    InvalidCall = 5,         // a window property could not be written; a client not shared
    CantSubclass = 13081,    // the system refused to install the service's procedure
    AlreadyAttached = 13082, // this client already handles this message of this window
    InvalidWindow = 13083,   // the handle is not a window
    ExternalWindow = 13084,  // the window belongs to another process
    TooManyTimers = 13651,   // every timer slot is taken
    CantCreateTimer = 13652, // the system refused a timer
};

class ServiceError : public std::runtime_error {
public:
    ServiceError(std::int32_t number, std::wstring source, std::wstring description);

    // The full number: codes above 1000 carry the automation error base 0x80040000.
    std::int32_t Number() const noexcept { return number_; }
    // The code the number was made from.
    ServiceErrorCode Code() const noexcept;
    // The executable's name followed by ".WindowProc".
    const std::wstring& Source() const noexcept { return source_; }
    const std::wstring& Description() const noexcept { return description_; }

private:
    std::int32_t number_;
    std::wstring source_;
    std::wstring description_;
};

// Codes of 1000 and below are raised as they are; above 1000 as code Or 0x80040000.
[[noreturn]] void RaiseServiceError(ServiceErrorCode code);

} // namespace services
