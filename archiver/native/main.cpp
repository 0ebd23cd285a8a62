// Native front end of the archiver (POSIX): the same commands as WinRAR.exe, for benchmarks and
// host tests. Paths are UTF-8; a folder that exists under a different letter case is reused, as
// on Windows.
#include "ascii.h"
#include "command_line.h"
#include "entry_path.h"
#include "progress.h"
#include "sevenzip.h"
#include "status.h"
#include "zip.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

using namespace tarnvik::arc;

namespace {

// Every diagnostic goes to standard error under the program prefix, one line each, so standard
// output carries only progress lines or a listing.
void report(const std::string& what) {
    std::fprintf(stderr, "tarnvik-arc: %s\n", what.c_str());
}

// write may accept fewer bytes than asked, so this loops until all n are written. An interrupted
// call (EINTR) is retried; any other error returns false with errno left for the caller to report.
bool write_all(int fd, const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= std::size_t(w);
    }
    return true;
}

// Progress lines on standard output. Nobody need read them: a closed pipe only ends the lines.
class ProgressOutput {
public:
    // SIGPIPE is ignored only when progress is on. A write to a closed pipe then fails with an
    // error instead of ending the process, and emit turns the lines off.
    explicit ProgressOutput(bool enabled) : enabled_(enabled) {
        if (enabled_)
            std::signal(SIGPIPE, SIG_IGN);
    }
    void start(const SevenZipTotals& t) {
        counter_.start(t.files, t.bytes);
        emit();
    }
    // A line is emitted only when counter_.wrote returns true, so not every data chunk prints one.
    void wrote(std::uint64_t n) {
        if (counter_.wrote(n))
            emit();
    }
    void file_done(std::uint64_t size) {
        counter_.file_done(size);
        emit();
    }

private:
    // After the first failed write, enabled_ is cleared and no further lines are attempted;
    // extraction carries on regardless.
    void emit() {
        if (!enabled_)
            return;
        const std::string line = counter_.line();
        if (!write_all(STDOUT_FILENO, reinterpret_cast<const std::uint8_t*>(line.data()),
                       line.size()))
            enabled_ = false;
    }

    bool enabled_;
    ExtractProgress counter_;
};

bool is_dir(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// ft counts 100 ns units; subtracting the offset gives units since 1970. For example, ft =
// kEpochDiff + 15000000 gives tv_sec 1 and tv_nsec 500000000. Any earlier time becomes an all-zero
// timespec.
struct timespec filetime_to_timespec(std::uint64_t ft) {
    constexpr std::uint64_t kEpochDiff = 116444736000000000ull; // 1601 -> 1970 in 100 ns
    struct timespec ts {};
    if (ft >= kEpochDiff) {
        ft -= kEpochDiff;
        ts.tv_sec = time_t(ft / 10000000);
        ts.tv_nsec = long(ft % 10000000) * 100;
    }
    return ts;
}

// The archive, read through pread at any offset (from several threads at once).
class FileReader : public ArchiveReader {
public:
    FileReader() = default;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    ~FileReader() override {
        if (fd_ >= 0)
            ::close(fd_);
    }

    // A path that is not a regular file fails with errno set to EISDIR, so the caller's strerror
    // message says so; fd_ stays open in that case and the destructor closes it.
    bool open(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0)
            return false;
        struct stat st {};
        if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            errno = EISDIR;
            return false;
        }
        size_ = std::uint64_t(st.st_size);
        posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
        return true;
    }

    std::uint64_t size() const noexcept override { return size_; }
    // pread leaves no shared file position, so reads at different offsets do not disturb each
    // other. A zero return (end of file before n bytes) or any error other than EINTR gives false.
    bool read(std::uint64_t offset, std::uint8_t* buf, std::size_t n) override {
        while (n > 0) {
            const ssize_t got = ::pread(fd_, buf, n, off_t(offset));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            buf += got;
            n -= std::size_t(got);
            offset += std::uint64_t(got);
        }
        return true;
    }

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// Receives each entry from sevenzip_extract. Folders are created at once, and file data goes to a
// temporary that close_entry commits or removes. In test mode nothing is created and only progress
// is counted.
class NativeSink : public SevenZipSink {
public:
    NativeSink(std::string dest, bool overwrite, bool test, ProgressOutput& progress)
        : dest_(std::move(dest)), overwrite_(overwrite), test_(test), progress_(progress) {}
    NativeSink(const NativeSink&) = delete;
    NativeSink& operator=(const NativeSink&) = delete;
    ~NativeSink() override { discard(); }

    void begin(const SevenZipTotals& totals) override { progress_.start(totals); }

    // Always returns true. When the target could not be made, or an existing file is kept because
    // overwrite is off, fd_ stays -1 and write only counts the bytes.
    bool open_entry(const SevenZipEntry& e) override {
        if (!test_)
            open_target(e);
        return true;
    }

    // errno is saved before discard, whose close and unlink may change it, so close_entry reports
    // the original cause. Returning true keeps the decoder going; progress counts the bytes either
    // way.
    bool write(const std::uint8_t* data, std::size_t size) override {
        if (fd_ >= 0 && !write_all(fd_, data, size)) {
            write_errno_ = errno;
            discard();
        }
        progress_.wrote(size);
        return true;
    }

    // Commits only when the decoder reported ok and the temporary is still open; every other case
    // drops the temporary. File entries count toward the file total even when skipped or failed.
    bool close_entry(const SevenZipEntry& e, Status s) override {
        if (s == Status::ok && fd_ >= 0)
            commit(e);
        else if (write_errno_ != 0)
            fail(e, std::string("write error: ") + std::strerror(write_errno_));
        discard();
        write_errno_ = 0;
        if (!e.is_dir)
            progress_.file_done(e.size);
        return true;
    }

    // Reports a failure raised by the extractor itself, naming the entry when one is given.
    void failed(const SevenZipEntry* e, Status s, const std::string& why) override {
        std::string name;
        if (e)
            utf16_to_utf8(e->name, name);
        report(std::string(status_text(s)) + (name.empty() ? "" : ": " + name) + ": " + why);
    }

    // Folder times last: writing their files would have changed them again.
    void finish() {
        // Walks the folders in reverse of the order their entries arrived. A failed time change
        // only sets warning_.
        for (auto it = dir_times_.rbegin(); it != dir_times_.rend(); ++it) {
            const struct timespec ts[2] = {filetime_to_timespec(it->second),
                                           filetime_to_timespec(it->second)};
            if (utimensat(AT_FDCWD, it->first.c_str(), ts, 0) != 0)
                warning_ = true;
        }
    }

    bool write_failed() const { return write_failed_; }
    bool warning() const { return warning_; }

private:
    // Creates a folder entry, or the temporary file a file entry's data goes to (fd_).
    void open_target(const SevenZipEntry& e) {
        // A name that cannot be converted to UTF-8 is reported and the entry is skipped.
        std::string rel;
        if (!utf16_to_utf8(extraction_path(e.name, u'/'), rel)) {
            fail(e, "name is not valid Unicode");
            return;
        }
        const std::size_t slash = rel.rfind('/');
        std::string parent = dest_;
        // For rel "a/b/c.txt", make_dirs sets parent to dest_/a/b, reusing existing folders of
        // other case, and leaf becomes "c.txt".
        if (slash != std::string::npos && !make_dirs(rel.substr(0, slash), parent)) {
            fail(e, "cannot create folder");
            return;
        }
        const std::string leaf = rel.substr(slash == std::string::npos ? 0 : slash + 1);
        const std::string path = parent + "/" + resolve(parent, leaf);
        if (e.is_dir) {
            // An existing folder at path is accepted as it is; only a missing one is created.
            if (!is_dir(path) && mkdir(path.c_str(), 0777) != 0) {
                fail(e, "cannot create folder");
                return;
            }
            if (e.has_mtime)
                dir_times_.emplace_back(path, e.mtime);
            return;
        }
        // lstat counts a symbolic link at path as existing. When overwriting, rename later
        // replaces the link itself rather than writing through it.
        struct stat old {};
        const bool exists = lstat(path.c_str(), &old) == 0;
        if (exists && !overwrite_)
            return;
        create_temporary(e, path, exists ? &old : nullptr);
    }

    // The file's data goes to a temporary name beside path, renamed over path once complete
    // (commit), so a full disk or a kill never leaves a truncated file where the old one was.
    // An existing regular file (old) keeps its permissions.
    void create_temporary(const SevenZipEntry& e, const std::string& path, const struct stat* old) {
        // Names take the form path + ".tv" + pid + "-" + serial + ".tmp", e.g.
        // "x.jpg.tv4242-0.tmp". O_EXCL refuses an existing name, and then the next serial is
        // tried, up to 100 attempts; any other error stops at once.
        for (unsigned attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
            tmp_ = path + ".tv" + std::to_string(getpid()) + "-" + std::to_string(temp_serial_++) +
                   ".tmp";
            fd_ = ::open(tmp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST)
                break;
        }
        if (fd_ < 0) {
            fail(e, std::string("cannot create file: ") + std::strerror(errno));
            return;
        }
        // Only a regular file's permission bits are copied; otherwise the file keeps the mode it
        // was created with (0666 less the umask).
        if (old && S_ISREG(old->st_mode))
            fchmod(fd_, old->st_mode & 07777);
        path_ = path;
        replaces_ = old != nullptr;
    }

    // An existing file is replaced only after the new data is on disk.
    void commit(const SevenZipEntry& e) {
        // The time is set on the open descriptor, before close. fsync runs only when an existing
        // file is being replaced. fd_ is cleared before close so that the following discard does
        // not close it again.
        int err = 0;
        if (e.has_mtime) {
            const struct timespec ts[2] = {filetime_to_timespec(e.mtime),
                                           filetime_to_timespec(e.mtime)};
            if (futimens(fd_, ts) != 0)
                warning_ = true;
        }
        if (replaces_ && fsync(fd_) != 0)
            err = errno;
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && err == 0)
            err = errno;
        if (err == 0 && rename(tmp_.c_str(), path_.c_str()) != 0)
            err = errno;
        // On any error the temporary is removed and the old file, if any, stays in place.
        if (err != 0) {
            unlink(tmp_.c_str());
            fail(e, std::string("write error: ") + std::strerror(err));
        }
        // With tmp_ cleared, the discard that close_entry runs next has nothing to unlink.
        tmp_.clear();
    }

    // Drops the temporary file of an entry that is not to be kept.
    void discard() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
        if (!tmp_.empty()) {
            unlink(tmp_.c_str());
            tmp_.clear();
        }
    }

    // Any failure here makes extract return exit_write once the whole archive has been processed.
    void fail(const SevenZipEntry& e, const std::string& why) {
        std::string name;
        utf16_to_utf8(e.name, name);
        report(name + ": " + why);
        write_failed_ = true;
    }

    // The existing name in dir that equals name without regard to ASCII case, else name.
    std::string resolve(const std::string& dir, const std::string& name) {
        const std::string key = dir + "/" + name;
        if (auto it = resolved_.find(key); it != resolved_.end())
            return it->second;
        std::string found = name;
        struct stat st {};
        if (lstat(key.c_str(), &st) != 0) {
            if (DIR* d = opendir(dir.c_str())) {
                while (dirent* de = readdir(d)) {
                    if (equals_ascii_nocase(name, std::string_view(de->d_name))) {
                        found = de->d_name;
                        break;
                    }
                }
                closedir(d);
            }
        }
        resolved_.emplace(key, found);
        return found;
    }

    // Creates each folder of rel under dest_, reusing differently cased ones; dir receives the
    // resulting path.
    bool make_dirs(const std::string& rel, std::string& dir) {
        // dir restarts from dest_ and grows by one resolved part per component. A failed mkdir is
        // tolerated when the folder exists on recheck, e.g. when it appeared in the meantime.
        dir = dest_;
        std::size_t begin = 0;
        while (begin < rel.size()) {
            std::size_t end = rel.find('/', begin);
            if (end == std::string::npos)
                end = rel.size();
            const std::string part = resolve(dir, rel.substr(begin, end - begin));
            dir += "/" + part;
            if (!is_dir(dir)) {
                if (mkdir(dir.c_str(), 0777) != 0 && !is_dir(dir))
                    return false;
            }
            begin = end + 1;
        }
        return true;
    }

    std::string dest_;
    bool overwrite_;
    bool test_;
    ProgressOutput& progress_;
    // The file being written: its temporary (fd_ open on tmp_) and its target.
    int fd_ = -1;
    std::string tmp_;
    std::string path_;
    bool replaces_ = false;
    int write_errno_ = 0;
    bool write_failed_ = false;
    bool warning_ = false;
    unsigned temp_serial_ = 0;
    std::unordered_map<std::string, std::string> resolved_;
    std::vector<std::pair<std::string, std::uint64_t>> dir_times_;
};

// Creates each component of dest in turn, e.g. "/tmp/out" makes "/tmp" and then "/tmp/out". A
// leading '/' is kept. Empty components from repeated slashes are skipped by the end > begin test,
// and begin <= size lets the last component through.
bool make_dest(const std::string& dest) {
    std::string path;
    std::size_t begin = 0;
    if (!dest.empty() && dest[0] == '/')
        path = "/";
    while (begin <= dest.size()) {
        std::size_t end = dest.find('/', begin);
        if (end == std::string::npos)
            end = dest.size();
        if (end > begin) {
            if (!path.empty() && path.back() != '/')
                path += '/';
            path.append(dest, begin, end - begin);
            if (!is_dir(path) && mkdir(path.c_str(), 0777) != 0 && !is_dir(path))
                return false;
        }
        begin = end + 1;
    }
    return true;
}

// Opens and parses ARCHIVE; 0 or the exit code of the failure, reported.
int open_archive(const std::string& path, FileReader& file, SevenZipArchive& archive) {
    if (!file.open(path)) {
        report("cannot open " + path + ": " + std::strerror(errno));
        return exit_open;
    }
    std::string error;
    const Status s = sevenzip_open(file, SevenZipLimits{}, archive, error);
    if (s != Status::ok) {
        // not_archive gets a fixed message; every other status uses the parser's error text.
        report(path + ": " + (s == Status::not_archive ? "not a 7z archive" : error));
        return exit_code_for(s);
    }
    return exit_ok;
}

int extract(const Command<std::string>& cmd) {
    FileReader file;
    SevenZipArchive archive;
    if (const int rc = open_archive(cmd.archive, file, archive); rc != exit_ok)
        return rc;
    SevenZipLimits limits;
    // Test mode ignores the target and uses ".". Backslashes become '/' and trailing slashes are
    // trimmed, but a lone "/" is kept; e.g. "out\\dir\\" becomes "out/dir".
    std::string dest = cmd.op == 't' ? std::string() : cmd.target;
    for (char& c : dest)
        if (c == '\\')
            c = '/';
    while (dest.size() > 1 && dest.back() == '/')
        dest.pop_back();
    if (dest.empty())
        dest = ".";
    // Only 'x' creates the destination folder chain here.
    if (cmd.op == 'x' && !make_dest(dest)) {
        report("cannot create " + dest);
        return exit_write;
    }
    ProgressOutput progress(cmd.progress);
    NativeSink sink(dest, cmd.overwrite, cmd.op == 't', progress);
    // A thread count of 0 from the command line selects default_extract_threads().
    const Status s = sevenzip_extract(file, archive, limits, sink,
                                      cmd.threads ? cmd.threads : default_extract_threads());
    // finish runs even after a failed extraction, so folders already created still get their
    // times.
    sink.finish();
    // The extraction status decides first, then write failures, then warnings.
    if (s != Status::ok)
        return exit_code_for(s);
    if (sink.write_failed())
        return exit_write;
    return sink.warning() ? exit_warning : exit_ok;
}

// Collects the listing; printed only once every name has passed, so a refused archive prints
// nothing.
class ListSink : public SevenZipSink {
public:
    bool write(const std::uint8_t*, std::size_t) override { return true; }
    bool close_entry(const SevenZipEntry&, Status) override { return true; }
    // A name that is not valid Unicode sets bad_name_, so list returns exit_fatal whatever the
    // listing status.
    bool open_entry(const SevenZipEntry& e) override {
        std::string path;
        if (!utf16_to_utf8(extraction_path(e.name, u'/'), path)) {
            failed(&e, Status::data_error, "name is not valid Unicode");
            bad_name_ = true;
            return false;
        }
        text_ += path;
        if (e.is_dir)
            text_ += '/';
        text_ += '\n';
        return true;
    }
    void failed(const SevenZipEntry*, Status s, const std::string& why) override {
        report(std::string(status_text(s)) + ": " + why);
    }
    const std::string& text() const { return text_; }
    bool bad_name() const { return bad_name_; }

private:
    std::string text_;
    bool bad_name_ = false;
};

int list(const Command<std::string>& cmd) {
    FileReader file;
    SevenZipArchive archive;
    if (const int rc = open_archive(cmd.archive, file, archive); rc != exit_ok)
        return rc;
    ListSink sink;
    // Listing works from the parsed headers only; no reader is passed.
    const Status s = sevenzip_list(archive, sink);
    if (sink.bad_name())
        return exit_fatal;
    if (s != Status::ok)
        return exit_code_for(s);
    // SIGPIPE is ignored so a reader that closes the pipe early causes a failed write rather than
    // a signal. The write result is not checked, and the exit code stays ok.
    std::signal(SIGPIPE, SIG_IGN);
    write_all(STDOUT_FILENO, reinterpret_cast<const std::uint8_t*>(sink.text().data()),
              sink.text().size());
    return exit_ok;
}

class FdSink : public ByteSink {
public:
    explicit FdSink(int fd) : fd_(fd) {}
    bool write(const std::uint8_t* p, std::size_t n) override { return write_all(fd_, p, n); }

private:
    int fd_;
};

int add(const Command<std::string>& cmd) {
    std::string name;
    // The stored name comes from the target path itself; a path that leaves no relative name is a
    // usage error.
    if (!zip_entry_name(cmd.target, name)) {
        report("cannot store " + cmd.target + " under a relative name");
        return exit_usage;
    }
    FileReader input;
    struct stat in_st {};
    // stat follows links; the input must resolve to a regular file.
    if (stat(cmd.target.c_str(), &in_st) != 0 || !S_ISREG(in_st.st_mode) ||
        !input.open(cmd.target)) {
        report("cannot open " + cmd.target);
        return exit_open;
    }
    FileReader old;
    struct stat st {};
    // errno from the failed stat decides between creating a new archive and refusing.
    const bool exists = stat(cmd.archive.c_str(), &st) == 0;
    // Only a missing archive (or folder on its path) is created; one that cannot be looked at
    // is an error, and whatever is there stays as it was.
    if (!exists && errno != ENOENT && errno != ENOTDIR) {
        report("cannot open " + cmd.archive + ": " + std::strerror(errno));
        return exit_open;
    }
    if (exists && !old.open(cmd.archive)) {
        report("cannot open " + cmd.archive);
        return exit_open;
    }
    // An existing empty file is refused rather than treated as a new archive, and it stays
    // untouched.
    if (exists && old.size() == 0) {
        report(cmd.archive + ": not a ZIP archive; left unchanged");
        return exit_not_archive;
    }
    ZipNewFile nf;
    nf.name = name;
    nf.data = &input;
    // DOS time keeps seconds in 2-second steps, e.g. 14:30:59 gives 14<<11 | 30<<5 | 29; the year
    // counts from 1980. Earlier years, or a failed conversion, keep the defaults in ZipNewFile.
    const time_t t = in_st.st_mtime;
    struct tm lt {};
    if (localtime_r(&t, &lt) && lt.tm_year >= 80) {
        nf.dos_time = std::uint16_t(lt.tm_hour << 11 | lt.tm_min << 5 | lt.tm_sec / 2);
        nf.dos_date = std::uint16_t((lt.tm_year - 80) << 9 | (lt.tm_mon + 1) << 5 | lt.tm_mday);
    }
    // The temporary is created beside the archive so that the final rename stays on one file
    // system. mkstemp creates it with mode 0600, which a new archive keeps.
    std::string tmp = cmd.archive + ".XXXXXX";
    const int fd = mkstemp(tmp.data());
    if (fd < 0) {
        report("cannot create a temporary file beside " + cmd.archive);
        return exit_write;
    }
    FdSink sink(fd);
    std::string error;
    const Status s = zip_add(exists ? &old : nullptr, nf, sink, error);
    // The package replaces the old one only complete and on the disk.
    const bool synced = s == Status::ok && fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (s != Status::ok || !synced || !closed || rename(tmp.c_str(), cmd.archive.c_str()) != 0) {
        unlink(tmp.c_str());
        report(cmd.archive + ": " + (error.empty() ? status_text(s) : error) + "; left unchanged");
        // exit_write covers a successful zip_add whose sync, close or rename then failed.
        return s == Status::ok ? exit_write : exit_code_for(s);
    }
    // A replaced archive gets the old file's permission bits back in place of the temporary's
    // 0600.
    if (exists)
        chmod(cmd.archive.c_str(), st.st_mode & 07777);
    return exit_ok;
}

} // namespace

// Arguments after the program name are parsed. 'l' lists, 'a' adds, and every other operation goes
// to extract, which also handles testing. Only std::bad_alloc is caught, and it maps to
// exit_memory.
int main(int argc, char** argv) {
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        Command<std::string> cmd;
        std::string error;
        if (!parse_command(args, cmd, error)) {
            report(error);
            std::fprintf(stderr, "%s\n", usage_text());
            return exit_usage;
        }
        if (cmd.op == 'l')
            return list(cmd);
        return cmd.op == 'a' ? add(cmd) : extract(cmd);
    } catch (const std::bad_alloc&) {
        report("out of memory");
        return exit_memory;
    }
}
