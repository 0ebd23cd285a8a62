// 7z extraction: every entry of a parsed archive, in archive order, handed to a sink with the
// bytes of its file as they stream out of their folder.
//
// Folders are independent streams, so while the sink writes the files of one folder, the
// folders after it may decode on other threads. Each of those decodes into a bounded queue of
// runs and waits when it is full, so memory is threads x (window + queue), never a folder's
// size. The sink is only ever called from the calling thread, in archive order.
#include "sevenzip.h"

#include "crc32.h"
#include "entry_path.h"
#include "folder_decoder.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace tarnvik::arc {
namespace {

// A folder's output, a run at a time: decoded here, or taken from a helper thread's queue.
class FolderSource {
public:
    virtual ~FolderSource() = default;
    virtual Status read(std::size_t max, const std::uint8_t*& data, std::size_t& n) = 0;
    virtual const std::string& error() const = 0;
};

class DirectSource : public FolderSource {
public:
    DirectSource(ArchiveReader& archive, const SevenZipFolder& folder, const SevenZipLimits& limits,
                 bool check_crc)
        : open_(dec_.open(archive, folder, limits, ignored_, check_crc)) {}
    Status read(std::size_t max, const std::uint8_t*& data, std::size_t& n) override {
        data = nullptr;
        n = 0;
        return open_ != Status::ok ? open_ : dec_.read(max, data, n);
    }
    const std::string& error() const override { return dec_.error(); }

private:
    FolderDecoder dec_;
    std::string ignored_;
    Status open_;
};

// Decodes a folder on its own thread into a queue of at most kQueueBytes of runs.
// Invariants (under mutex_): queued_ is the sum of the sizes in runs_; the thread waits while
// queued_ >= kQueueBytes and not stopped_; done_ once it has pushed its last run or failed,
// with status_ saying which.
class QueuedSource : public FolderSource {
public:
    static constexpr std::size_t kQueueBytes = std::size_t(8) << 20;

    QueuedSource(ArchiveReader& archive, const SevenZipFolder& folder, const SevenZipLimits& limits,
                 bool check_crc)
        : thread_([this, &archive, &folder, &limits, check_crc] {
              run(archive, folder, limits, check_crc);
          }) {}
    ~QueuedSource() override {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    Status read(std::size_t max, const std::uint8_t*& data, std::size_t& n) override {
        data = nullptr;
        n = 0;
        if (front_pos_ == front_.size()) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !runs_.empty() || done_; });
            if (runs_.empty())
                return status_;
            front_ = std::move(runs_.front());
            runs_.pop_front();
            queued_ -= front_.size();
            front_pos_ = 0;
            changed_.notify_all();
        }
        n = std::min(max, front_.size() - front_pos_);
        data = front_.data() + front_pos_;
        front_pos_ += n;
        return Status::ok;
    }
    const std::string& error() const override { return error_; }

private:
    void run(ArchiveReader& archive, const SevenZipFolder& folder, const SevenZipLimits& limits,
             bool check_crc) {
        FolderDecoder dec;
        std::string error;
        Status s = Status::ok;
        try {
            s = dec.open(archive, folder, limits, error, check_crc);
            while (s == Status::ok) {
                const std::uint8_t* p = nullptr;
                std::size_t n = 0;
                s = dec.read(FolderDecoder::kRun, p, n);
                if (s != Status::ok || n == 0)
                    break;
                std::vector<std::uint8_t> run(p, p + n);
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return queued_ < kQueueBytes || stopped_; });
                if (stopped_)
                    return;
                queued_ += run.size();
                runs_.push_back(std::move(run));
                changed_.notify_all();
            }
        } catch (const std::bad_alloc&) {
            s = Status::limit_exceeded;
            error = "out of memory";
        }
        std::lock_guard lock(mutex_);
        status_ = s;
        error_ = s == Status::ok ? std::string() : dec.error().empty() ? error : dec.error();
        done_ = true;
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<std::uint8_t>> runs_;
    std::size_t queued_ = 0;
    bool done_ = false;
    bool stopped_ = false;
    Status status_ = Status::ok;
    std::string error_;
    // The run being handed out; only the reading thread touches these.
    std::vector<std::uint8_t> front_;
    std::size_t front_pos_ = 0;
    std::thread thread_; // last: started once everything above exists
};

// The folders the entries use, in the order they use them; up to threads - 1 after the one
// being written decode ahead on their own threads.
class FolderPipeline {
public:
    FolderPipeline(ArchiveReader& archive, const SevenZipArchive& a, const SevenZipLimits& limits,
                   unsigned threads)
        : archive_(archive), a_(a), limits_(limits), ahead_(threads > 1 ? threads - 1 : 0),
          check_crc_(a.folders.size(), true) {
        for (const SevenZipEntry& e : a.entries) {
            if (e.is_anti || !e.has_stream || e.folder >= a.folders.size())
                continue;
            if (order_.empty() || order_.back() != e.folder)
                order_.push_back(e.folder);
            // A file that is its whole folder, with the folder's CRC, is checked as the file.
            const SevenZipFolder& f = a.folders[e.folder];
            if (f.has_crc && e.has_crc && e.crc == f.crc && e.offset == 0 && !f.sizes.empty() &&
                e.size == f.sizes.front())
                check_crc_[e.folder] = false;
        }
    }

    // The next folder in order of use. The caller has dropped the one before.
    std::unique_ptr<FolderSource> next() {
        std::unique_ptr<FolderSource> src;
        if (!ahead_queue_.empty()) {
            src = std::move(ahead_queue_.front());
            ahead_queue_.pop_front();
        } else if (next_ < order_.size()) {
            const std::uint32_t f = order_[next_++];
            src = std::make_unique<DirectSource>(archive_, a_.folders[f], limits_, check_crc_[f]);
        }
        while (ahead_queue_.size() < ahead_ && next_ < order_.size()) {
            const std::uint32_t f = order_[next_++];
            ahead_queue_.push_back(
                std::make_unique<QueuedSource>(archive_, a_.folders[f], limits_, check_crc_[f]));
        }
        return src;
    }

private:
    ArchiveReader& archive_;
    const SevenZipArchive& a_;
    const SevenZipLimits& limits_;
    std::size_t ahead_;
    std::vector<bool> check_crc_;      // per folder: whether its own CRC must be computed
    std::vector<std::uint32_t> order_; // folder indices in order of first use
    std::size_t next_ = 0;             // order_[0, next_) are started
    std::deque<std::unique_ptr<FolderSource>> ahead_queue_;
};

Status check_names(const SevenZipArchive& a, SevenZipSink& sink) {
    for (const SevenZipEntry& e : a.entries) {
        if (!e.is_anti && !is_safe_entry_path(e.name)) {
            sink.failed(&e, Status::unsafe_name, "unsafe path refused; nothing extracted");
            return Status::unsafe_name;
        }
    }
    return Status::ok;
}

} // namespace

unsigned default_extract_threads() noexcept {
    const unsigned n = std::thread::hardware_concurrency();
    return n ? n : 1;
}

SevenZipTotals sevenzip_totals(const SevenZipArchive& a) noexcept {
    SevenZipTotals t;
    for (const SevenZipEntry& e : a.entries) {
        if (e.is_anti || e.is_dir)
            continue;
        ++t.files;
        // Saturates: a hostile header may name sizes whose sum wraps.
        t.bytes = e.size > UINT64_MAX - t.bytes ? UINT64_MAX : t.bytes + e.size;
    }
    return t;
}

Status sevenzip_list(const SevenZipArchive& a, SevenZipSink& sink) {
    if (const Status s = check_names(a, sink); s != Status::ok)
        return s;
    for (const SevenZipEntry& e : a.entries)
        if (!e.is_anti && (!sink.open_entry(e) || !sink.close_entry(e, Status::ok)))
            return Status::io_error;
    return Status::ok;
}

Status sevenzip_extract(ArchiveReader& archive, const SevenZipArchive& a,
                        const SevenZipLimits& limits, SevenZipSink& sink, unsigned threads) {
    if (const Status s = check_names(a, sink); s != Status::ok)
        return s;
    sink.begin(sevenzip_totals(a));

    Status first = Status::ok;
    auto note = [&first](Status s) {
        if (first == Status::ok)
            first = s;
    };
    auto stopped = [&first] { return first != Status::ok ? first : Status::io_error; };
    FolderPipeline pipeline(archive, a, limits, threads);
    std::unique_ptr<FolderSource> current;
    std::size_t current_folder = SIZE_MAX;
    std::uint64_t consumed = 0; // output of the current folder handed out so far
    bool folder_failed = false;
    for (const SevenZipEntry& e : a.entries) {
        if (e.is_anti)
            continue;
        if (!e.has_stream) {
            if (!sink.open_entry(e) || !sink.close_entry(e, Status::ok))
                return stopped();
            continue;
        }
        if (e.folder >= a.folders.size()) {
            sink.failed(&e, Status::data_error, "file lies outside the folder list");
            note(Status::data_error);
            continue;
        }
        if (e.folder != current_folder) {
            current_folder = e.folder;
            current.reset(); // the folder written last is freed before the next is taken
            current = pipeline.next();
            consumed = 0;
            folder_failed = !current;
        }
        if (folder_failed)
            continue; // reported with the file that met the failure
        // Files follow each other in their folder; skip output no entry claims.
        Status s = Status::ok;
        while (s == Status::ok && consumed < e.offset) {
            const std::uint8_t* p = nullptr;
            std::size_t n = 0;
            s = current->read(
                std::size_t(std::min<std::uint64_t>(e.offset - consumed, FolderDecoder::kRun)), p,
                n);
            if (s == Status::ok && n == 0)
                s = Status::data_error;
            consumed += n;
        }
        if (consumed != e.offset && s == Status::ok)
            s = Status::data_error;
        if (!sink.open_entry(e))
            return stopped();
        std::uint32_t crc = 0;
        std::uint64_t left = e.size;
        while (s == Status::ok && left > 0) {
            const std::uint8_t* p = nullptr;
            std::size_t n = 0;
            s = current->read(std::size_t(std::min<std::uint64_t>(left, FolderDecoder::kRun)), p,
                              n);
            if (s != Status::ok)
                break;
            if (n == 0) {
                s = Status::data_error; // the folder ends inside the file
                break;
            }
            crc = crc32_update(crc, p, n);
            left -= n;
            consumed += n;
            if (!sink.write(p, n))
                return stopped();
        }
        if (s == Status::ok && e.has_crc && crc != e.crc) {
            sink.failed(&e, Status::crc_mismatch, "CRC error; file not written");
            note(Status::crc_mismatch);
            if (!sink.close_entry(e, Status::crc_mismatch))
                return stopped();
            continue;
        }
        if (s != Status::ok) {
            const std::string& why = current->error();
            sink.failed(&e, s, why.empty() ? std::string("file lies outside its folder") : why);
            note(s);
            folder_failed = true; // the rest of this folder cannot be had
        }
        if (!sink.close_entry(e, s))
            return stopped();
    }
    return first;
}

Status sevenzip_extract(ByteView archive, const SevenZipArchive& a, const SevenZipLimits& limits,
                        SevenZipSink& sink, unsigned threads) {
    MemoryReader reader(archive);
    return sevenzip_extract(reader, a, limits, sink, threads);
}

} // namespace tarnvik::arc
