// skin-gallery.exe: the skin gallery as a program.
//   skin-gallery [--scheme N] [--design] [--page | --color | --file]
// --scheme N starts in colour scheme N (1 to 4), --design in design mode; --page, --color and
// --file open the property page, the colour dialog or the file dialog once the gallery has
// painted. The caption names the scheme once the gallery has painted.
#include "tools/gallery/gallery_form.h"

#include <windows.h>

#include <shellapi.h>

#include <cwchar>
#include <memory>
#include <string_view>
#include <utility>

namespace {

enum class Opening { None, Page, Colour, File };

struct CommandLine {
    gallery::Options options;
    Opening opening = Opening::None;
};

CommandLine ParseCommandLine() {
    CommandLine line;
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (args == nullptr)
        return line;
    for (int i = 1; i < count; ++i) {
        const std::wstring_view arg = args[i];
        if (arg == L"--scheme" && i + 1 < count) {
            const long scheme = std::wcstol(args[++i], nullptr, 10);
            if (scheme >= 1 && scheme <= 4)
                line.options.scheme = static_cast<std::int32_t>(scheme);
        } else if (arg == L"--design") {
            line.options.design = true;
        } else if (arg == L"--page") {
            line.opening = Opening::Page;
        } else if (arg == L"--color") {
            line.opening = Opening::Colour;
        } else if (arg == L"--file") {
            line.opening = Opening::File;
        }
    }
    LocalFree(args);
    return line;
}

// Holds the gallery shown; in design mode a scheme switch replaces it with a new one.
class Program {
public:
    explicit Program(CommandLine line) : opening_(line.opening) { Build(line.options); }

private:
    void Build(gallery::Options options) {
        auto next = std::make_unique<gallery::GalleryForm>(options);
        next->OnRebuild = [this](gallery::Options o) { Build(o); };
        gallery::GalleryForm* shown = next.get();
        next->OnReady = [this, shown] { Open(*shown); };
        std::unique_ptr<gallery::GalleryForm> old = std::move(form_);
        form_ = std::move(next);
        form_->Present();
        if (old) {
            // The old gallery asked for this from one of its own handlers: it goes once the
            // handler has returned.
            old->Unload();
            auto* retired = old.release();
            gallery::Later([retired] { delete retired; });
        }
    }

    void Open(gallery::GalleryForm& form) {
        const Opening opening = std::exchange(opening_, Opening::None);
        switch (opening) {
        case Opening::Page:
            form.OpenPropertyPage();
            break;
        case Opening::Colour:
            form.ChooseColour();
            break;
        case Opening::File:
            form.ChooseFile();
            break;
        case Opening::None:
            break;
        }
    }

    Opening opening_;
    std::unique_ptr<gallery::GalleryForm> form_;
};

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    Program program(ParseCommandLine());
    return runtime::RunMessageLoop();
}
