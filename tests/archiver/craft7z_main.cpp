// craft7z OUT.7z NAME...: a stored 7z archive whose files carry the given names (UTF-8, taken
// as they are) and the text "data of NAME"; a name ending in '/' is a folder.
// Options before OUT: --folder-size N declares N unpacked bytes; --file-count N declares N files.
#include "craft7z.h"
#include "entry_path.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    craft7z::Options opt;
    int i = 1;
    for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
        if (std::strcmp(argv[i], "--folder-size") == 0)
            opt.declared_folder_size = std::strtoull(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--file-count") == 0)
            opt.declared_file_count = std::strtoull(argv[i + 1], nullptr, 10);
    }
    if (i >= argc) {
        std::fprintf(stderr, "usage: craft7z [--folder-size N] [--file-count N] OUT.7z NAME...\n");
        return 2;
    }
    const char* out = argv[i++];
    std::vector<craft7z::File> files;
    for (; i < argc; ++i) {
        craft7z::File f;
        std::string name = argv[i];
        f.dir = !name.empty() && name.back() == '/';
        if (f.dir)
            name.pop_back();
        if (!tarnvik::arc::utf8_to_utf16(name, f.name))
            return 2;
        if (!f.dir)
            f.data = "data of " + name;
        files.push_back(std::move(f));
    }
    const std::vector<std::uint8_t> bytes = craft7z::make(files, opt);
    FILE* fp = std::fopen(out, "wb");
    if (!fp || std::fwrite(bytes.data(), 1, bytes.size(), fp) != bytes.size() ||
        std::fclose(fp) != 0)
        return 1;
    return 0;
}
