// craft7z OUT.7z NAME...: a stored 7z archive whose files carry the given names (UTF-8, taken
// as they are) and the text "data of NAME"; a name ending in '/' is a folder.
// Options before OUT: --folder-size N declares N unpacked bytes; --file-count N declares N files.
// craft7z --hostile DIR: writes the hostile archives of hostile7z.h into DIR (the LZMA-encoded
// one only when 7zz is there) and prints one line per archive: its file name and the exit code
// the archiver must end with.
#include "craft7z.h"
#include "entry_path.h"
#include "hostile7z.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    FILE* fp = std::fopen(path.c_str(), "wb");
    const bool ok = fp && std::fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
    return fp && std::fclose(fp) == 0 && ok;
}

int write_hostile(const std::string& dir) {
    std::vector<hostile7z::Case> cases = hostile7z::plain_cases();
    // Some 8 KB of LZMA that unpack to a 43 MB header of twenty million files.
    const std::vector<std::uint8_t> header = hostile7z::nameless_files_header(20000000);
    std::vector<std::uint8_t> encoded =
        hostile7z::lzma_encoded_header_by_7zz(header, header.size(), dir);
    if (!encoded.empty())
        cases.push_back({"lzma-header-of-twenty-million-files", std::move(encoded),
                         tarnvik::arc::Status::limit_exceeded});
    for (const hostile7z::Case& c : cases) {
        const std::string name = std::string(c.name) + ".7z";
        if (!write_bytes(dir + "/" + name, c.archive))
            return 1;
        std::printf("%s %d\n", name.c_str(), tarnvik::arc::exit_code_for(c.status));
    }
    std::remove((dir + "/header.bin").c_str());
    std::remove((dir + "/header.7z").c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--hostile") == 0)
        return write_hostile(argv[2]);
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
    return write_bytes(out, craft7z::make(files, opt)) ? 0 : 1;
}
