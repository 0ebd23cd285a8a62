// A stand-in for the archiver that a test steers through files in the current folder (the game
// folder), to stop a conversion where the test wants it:
//   archiver-runs.txt     each run appends its command ("x", "a") and a newline
//   archiver-listing.txt  the entries `x` writes (a folder's end in "\"); the program reads the
//                         version archive's own listing, which they may differ from
//   test-archiver.txt     key=value lines:
//     fail-after=N   `x` exits with fail-code (default 2) once N files are written
//     wait-after=N   `x` waits, once N files are written, until "archiver-may-end" appears (at
//                    most a minute), with the temporary file of the next one already begun
//     add-fails=1    `a` replaces the package with other bytes, then exits with 5
//     add-waits=1    `a` writes half of its temporary package, then waits as wait-after does
//     add-quits=N    `a` writes half of its temporary package, then ends with N, as if killed
//     exit-code=N    `x` and `a` end with N once done (1: the archiver's warning)
//     say=A;B...     `x` with -bsp1 first writes the lines A, B... (other output than progress)
// `x` and `a` first look for themselves in the conversion's journal (the state and their process
// id and creation time): one that was not recorded before it started exits with 6 at once and
// leaves "archiver-unrecorded".
// `x` writes each file as the archiver does, through a temporary file moved over the target,
// and with -bsp1 reports "<files done> <files total> <bytes done> <bytes total>" lines. `a`
// really adds the file to the package with the archiver's core, through a temporary beside the
// package named with its process id.
#include "archiver/win/file_reader.h"
#include "zip.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::map<std::string, std::string> Settings() {
    std::map<std::string, std::string> settings;
    std::istringstream lines(ReadAll("test-archiver.txt"));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (const auto eq = line.find('='); eq != std::string::npos)
            settings[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return settings;
}

int Number(const std::map<std::string, std::string>& settings, const char* key, int otherwise) {
    const auto found = settings.find(key);
    return found == settings.end() ? otherwise : std::atoi(found->second.c_str());
}

void Log(const char* command) {
    std::ofstream("archiver-runs.txt", std::ios::app | std::ios::binary) << command << "\n";
}

void Say(const std::string& text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()),
              &written, nullptr);
}

void MakeParents(const std::string& path) {
    for (size_t slash = path.find('\\'); slash != std::string::npos;
         slash = path.find('\\', slash + 1))
        CreateDirectoryA(path.substr(0, slash).c_str(), nullptr);
}

bool WriteThrough(const std::string& temporary, const std::string& target,
                  const std::string& content) {
    std::ofstream(temporary, std::ios::binary) << content;
    return MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

// Whether the journal names this process, by id and creation time, in `state`.
bool Recorded(const char* state) {
    const std::string journal = ReadAll("Data\\Conversion.journal");
    FILETIME created{}, exited{}, kernel{}, user{};
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const unsigned long long time =
        (static_cast<unsigned long long>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
    const std::string me =
        "\narchiver " + std::to_string(GetCurrentProcessId()) + " " + std::to_string(time) + "\n";
    return journal.find(me) != std::string::npos &&
           journal.find("\nstate " + std::string(state) + "\n") != std::string::npos;
}

// Waits until the test lets it end; "archiver-waiting" says that it waits.
void WaitUntilReleased() {
    std::ofstream("archiver-waiting") << GetCurrentProcessId();
    for (int n = 0; n < 3000 && GetFileAttributesA("archiver-may-end") == INVALID_FILE_ATTRIBUTES;
         ++n)
        Sleep(20);
}

int Extract(const std::map<std::string, std::string>& settings, bool progress) {
    std::vector<std::string> files;
    std::istringstream lines(ReadAll("archiver-listing.txt"));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (line.back() == '\\')
            CreateDirectoryA(line.substr(0, line.size() - 1).c_str(), nullptr);
        else
            files.push_back(line);
    }
    const int failAfter = Number(settings, "fail-after", -1);
    const int waitAfter = Number(settings, "wait-after", -1);
    const std::string total = std::to_string(files.size());
    const auto report = [&](size_t done) {
        if (progress)
            Say(std::to_string(done) + " " + total + " " + std::to_string(done * 100) + " " +
                std::to_string(files.size() * 100) + "\n");
    };
    if (progress)
        if (const auto say = settings.find("say"); say != settings.end()) {
            std::istringstream said(say->second);
            for (std::string line; std::getline(said, line, ';');)
                Say(line + "\n");
        }
    report(0);
    for (size_t i = 0;; ++i) {
        if (static_cast<int>(i) == failAfter)
            return Number(settings, "fail-code", 2);
        const std::string temporary = i < files.size() ? files[i] + ".tv" +
                                                             std::to_string(GetCurrentProcessId()) +
                                                             "-" + std::to_string(i) + ".tmp"
                                                       : std::string();
        if (static_cast<int>(i) == waitAfter) {
            if (!temporary.empty()) {
                MakeParents(files[i]);
                std::ofstream(temporary, std::ios::binary) << "half written";
            }
            WaitUntilReleased();
        }
        if (i == files.size())
            break;
        MakeParents(files[i]);
        if (!WriteThrough(temporary, files[i], "test archiver: " + files[i] + "\n")) {
            DeleteFileA(temporary.c_str());
            return 5;
        }
        report(i + 1);
    }
    return Number(settings, "exit-code", 0);
}

// Writes what zip_add makes into a file; once half of `expected` bytes are written, waits
// (`waitHalfWay`) or ends the process with `quitHalfWay` (when not negative).
class FileSink : public tarnvik::arc::ByteSink {
public:
    FileSink(HANDLE file, std::uint64_t expected, bool waitHalfWay, int quitHalfWay)
        : file_(file), quit_(quitHalfWay),
          waitAt_(waitHalfWay || quitHalfWay >= 0 ? expected / 2 : ~std::uint64_t(0)) {}
    bool write(const std::uint8_t* data, std::size_t size) override {
        while (size > 0) {
            std::size_t n = size;
            if (written_ < waitAt_ && written_ + n > waitAt_)
                n = std::size_t(waitAt_ - written_);
            DWORD done = 0;
            if (n > 0 && (!WriteFile(file_, data, DWORD(n), &done, nullptr) || done != n))
                return false;
            written_ += n;
            data += n;
            size -= n;
            if (written_ == waitAt_) {
                FlushFileBuffers(file_);
                if (quit_ >= 0)
                    ExitProcess(UINT(quit_));
                WaitUntilReleased();
                waitAt_ = ~std::uint64_t(0);
            }
        }
        return true;
    }

private:
    HANDLE file_;
    int quit_;
    std::uint64_t written_ = 0;
    std::uint64_t waitAt_;
};

std::uint64_t SizeOf(HANDLE file) {
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    return std::uint64_t(size.QuadPart);
}

// Adds `path` to the ZIP archive `package` as the archiver does: a temporary package beside it,
// named with the process id, moved over it once complete.
bool Add(const std::string& package, const std::string& path, bool waitHalfWay, int quitHalfWay) {
    namespace arc = tarnvik::arc;
    const HANDLE old = CreateFileA(package.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
    const HANDLE input = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
    const std::string temporary = package + "." + std::to_string(GetCurrentProcessId()) + ".tmp";
    const HANDLE out =
        CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    bool ok =
        old != INVALID_HANDLE_VALUE && input != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE;
    if (ok) {
        arc::HandleReader archive(old, SizeOf(old));
        arc::HandleReader data(input, SizeOf(input));
        arc::ZipNewFile file;
        file.data = &data;
        FileSink sink(out, archive.size() + data.size(), waitHalfWay, quitHalfWay);
        std::string error;
        ok = arc::zip_entry_name(path, file.name) &&
             arc::zip_add(&archive, file, sink, error) == arc::Status::ok;
    }
    for (const HANDLE handle : {old, input, out})
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    ok = ok && MoveFileExA(temporary.c_str(), package.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    if (!ok)
        DeleteFileA(temporary.c_str());
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 7;
    const std::string command = argv[1];
    Log(command.c_str());
    const auto settings = Settings();
    bool progress = false;
    std::vector<std::string> operands;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "-bsp1") == 0)
            progress = true;
        else if (argv[i][0] != '-')
            operands.push_back(argv[i]);
    }
    if ((command == "x" || command == "a") &&
        !Recorded(command == "x" ? "extracting" : "adding-image")) {
        std::ofstream("archiver-unrecorded") << command;
        return 6;
    }
    if (command == "x")
        return Extract(settings, progress);
    if (command == "a" && operands.size() == 2) {
        if (Number(settings, "add-fails", 0) != 0) {
            WriteThrough(operands[0] + ".test.tmp", operands[0], "replaced by the test archiver");
            return 5;
        }
        const int quits = Number(settings, "add-quits", -1);
        if (!Add(operands[0], operands[1], Number(settings, "add-waits", 0) != 0, quits))
            return 2;
        return Number(settings, "exit-code", 0);
    }
    return 7;
}
