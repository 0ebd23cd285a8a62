// One copy of the program per game folder. The lock is a file in the folder, opened with no
// sharing for the life of the lock: on Windows every other open fails, the file system's own or
// a network share's server refusing it for every client, on this machine or another. Under Wine
// the sharing rule holds within one Wine session, so the file's first byte is locked as well,
// which Wine takes as a POSIX lock that other sessions and, on a share with locks, other
// machines see. A named mutex would do neither: it lives on one machine. The file is deleted
// when its last handle closes, which the system does also for a process that is killed.
#pragma once

#include "durable/handles.h"

#include <optional>
#include <string>

namespace durable {

class FolderLock {
public:
    // The lock on `path`, or nothing when another process holds it. Throws durable::Error when
    // the file cannot be made (a read-only folder, a missing one).
    static std::optional<FolderLock> Take(const std::wstring& path);

private:
    explicit FolderLock(UniqueFile file) : file_(std::move(file)) {}
    UniqueFile file_;
};

} // namespace durable
