// Start-up in the game folder: the guard for the game client and the deployment of the
// support files out of the executable's own resources.
#include "app/conversion.h"
#include "app/game_folder.h"
#include "runtime/files.h"
#include "runtime/resources.h"

namespace app {

StartupOutcome RunStartup() {
    using runtime::Search;
    if (!runtime::Exists(std::wstring(kGameClient), Search::Files))
        return StartupOutcome::NotAGameFolder;

    for (const std::wstring_view folder : kSupportFolders) {
        const std::wstring path(folder);
        if (!runtime::Exists(path, Search::FilesAndFolders))
            runtime::MakeFolder(path);
    }

    // A file of the resource's size is taken as deployed; any other size is a write that was
    // cut short or a damaged copy, and is replaced. The size comes from the resource directory,
    // so a start that finds everything in place loads none of the resources' data.
    for (const SupportFile& file : kSupportFiles) {
        const std::wstring type(file.type), name(file.name), target(file.target);
        const auto found = runtime::FindFirst(target, Search::Files);
        if (found && *found == runtime::ResourceSize(type, name))
            continue;
        runtime::WriteWholeFile(target, runtime::LoadResourceBytes(type, name));
    }
    return StartupOutcome::Ready;
}

} // namespace app
