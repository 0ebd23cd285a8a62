// A 7z sink for tests: every file delivered whole (closed with ok), by name and in order, and
// what the extraction reported as failed.
#pragma once

#include "entry_path.h"
#include "sevenzip.h"
#include "status.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tarnvik::arc {

class Collect : public SevenZipSink {
public:
    bool open_entry(const SevenZipEntry&) override {
        data_.clear();
        return true;
    }
    bool write(const std::uint8_t* p, std::size_t n) override {
        data_.append(reinterpret_cast<const char*>(p), n);
        return true;
    }
    bool close_entry(const SevenZipEntry& e, Status s) override {
        if (s != Status::ok)
            return true;
        std::string name;
        utf16_to_utf8(e.name, name);
        files[name] = data_;
        in_order.push_back(data_);
        return true;
    }
    void failed(const SevenZipEntry*, Status s, const std::string& why) override {
        failures.push_back(s);
        error = why;
    }

    std::map<std::string, std::string> files;
    std::vector<std::string> in_order;
    std::vector<Status> failures;
    std::string error;

private:
    std::string data_;
};

} // namespace tarnvik::arc
