// Start-up in the game folder: the lock, the recovery, the guard for the game client and the
// deployment of the support files out of the executable's own resources.
#include "app/startup.h"

#include "app/game_folder.h"
#include "durable/error.h"
#include "durable/files.h"
#include "runtime/errors.h"
#include "runtime/resources.h"

#include <windows.h>

namespace app {
namespace {

using durable::Search;

// A file of the resource's size is taken as deployed; any other size is a write that was cut
// short or a damaged copy, and is replaced. The size comes from the resource directory, so a
// start that finds everything in place loads none of the resources' data.
bool IsDeployed(const SupportFile& file) {
    const auto found = durable::FindFirst(std::wstring(file.target), Search::Files);
    return found &&
           *found == runtime::ResourceSize(std::wstring(file.type), std::wstring(file.name));
}

void Deploy(const SupportFile& file) {
    const std::wstring target(file.target);
    const auto bytes = runtime::LoadResourceBytes(std::wstring(file.type), std::wstring(file.name));
    if (durable::KindOf(target) != durable::PathKind::File) {
        durable::WriteWholeFile(target, bytes);
        return;
    }
    // A damaged copy is repaired, a read-only one too. One that still cannot be written (in use)
    // stays as it is, as an existing file always did.
    try {
        const DWORD attributes = GetFileAttributesW(target.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            SetFileAttributesW(target.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
        durable::WriteWholeFile(target, bytes);
    } catch (const durable::Error&) {
    }
}

Startup Start() {
    Startup startup;
    const bool haveJournal = durable::KindOf(std::wstring(kJournal)) == durable::PathKind::File;
    if (!haveJournal && !durable::Exists(std::wstring(kGameClient), Search::Files))
        return startup;
    startup.lock = durable::FolderLock::Take(std::wstring(kLockFile));
    if (!startup.lock) {
        startup.outcome = StartupOutcome::AlreadyRunning;
        return startup;
    }
    startup.outcome = StartupOutcome::Ready;

    // Before anything else is written: a folder left half converted is put back, or a
    // conversion that completed is tidied.
    if (haveJournal || durable::KindOf(std::wstring(kBackupFolder)) != durable::PathKind::None)
        startup.recovery = Recover();

    // The usual later start: every file is in place, so every support folder, each on the path
    // of one of them, is there too and nothing would be created. Each search scans the folders
    // on its way (the file system ignores case), so they are not searched once more.
    bool complete = true;
    for (const SupportFile& file : kSupportFiles)
        complete = complete && IsDeployed(file);
    if (complete)
        return startup;

    for (const std::wstring_view folder : kSupportFolders) {
        const std::wstring path(folder);
        if (!durable::Exists(path, Search::FilesAndFolders))
            durable::MakeFolder(path);
    }
    for (const SupportFile& file : kSupportFiles)
        if (!IsDeployed(file))
            Deploy(file);
    return startup;
}

} // namespace

Startup RunStartup() {
    try {
        return Start();
    } catch (const durable::Error& error) {
        runtime::ThrowWin32(error.Code(), error.Subject());
    }
}

} // namespace app
