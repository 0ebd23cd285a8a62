// Start-up in the game folder: the guard for the game client and the deployment of the
// support files out of the executable's own resources.
#include "app/startup.h"
#include "app/game_folder.h"
#include "app/undo.h"
#include "durable/error.h"
#include "durable/files.h"
#include "runtime/errors.h"
#include "runtime/resources.h"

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

StartupOutcome Start(Recovery* recovery) {
    if (!durable::Exists(std::wstring(kGameClient), Search::Files))
        return StartupOutcome::NotAGameFolder;

    // Before anything else: a folder left half converted is put back before anything more is
    // written to it.
    const Recovery found = RecoverInterruptedConversion();
    if (recovery)
        *recovery = found;

    // The usual later start: every file is in place, so every support folder, each on the path
    // of one of them, is there too and nothing would be created. Each search scans the folders
    // on its way (the file system ignores case), so they are not searched once more.
    bool complete = true;
    for (const SupportFile& file : kSupportFiles)
        complete = complete && IsDeployed(file);
    if (complete)
        return StartupOutcome::Ready;

    for (const std::wstring_view folder : kSupportFolders) {
        const std::wstring path(folder);
        if (!durable::Exists(path, Search::FilesAndFolders))
            durable::MakeFolder(path);
    }

    for (const SupportFile& file : kSupportFiles) {
        if (!IsDeployed(file))
            durable::WriteWholeFile(
                std::wstring(file.target),
                runtime::LoadResourceBytes(std::wstring(file.type), std::wstring(file.name)));
    }
    return StartupOutcome::Ready;
}

} // namespace

StartupOutcome RunStartup(Recovery* recovery) {
    try {
        return Start(recovery);
    } catch (const durable::Error& error) {
        runtime::ThrowWin32(error.Code(), error.Subject());
    }
}

} // namespace app
