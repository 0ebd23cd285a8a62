// The numbered errors the subclassing and timer services raise.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

class ServiceError : public std::runtime_error {
public:
    ServiceError(std::int32_t number, std::wstring source, std::wstring description);

    // The full number: numbers above 1000 carry the automation error base 0x80040000.
    std::int32_t Number() const noexcept { return number_; }
    // The executable's name followed by ".WindowProc".
    const std::wstring& Source() const noexcept { return source_; }
    const std::wstring& Description() const noexcept { return description_; }

private:
    std::int32_t number_;
    std::wstring source_;
    std::wstring description_;
};

// Numbers of 1000 and below are raised as they are; above 1000 as number Or 0x80040000.
[[noreturn]] void RaiseServiceError(std::int32_t number);
