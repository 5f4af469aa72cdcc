// The recorder: scenario lines for a live session, written to a file of its own as they
// come, whole lines only, and synced to the disk as the session goes.
#include "record/recorder.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "machine/escaped_text.h"
#include "scenario/writer.h"
#include "system/device_names.h"
#include "system/system.h"

namespace axisprobe::record {

namespace {

// Turns timed session events into scenario lines, gathers them in memory and writes them in
// batches to a newly created file. A recording is made by create(), started by begin(), fed events
// and closed by finish(); write_out() in between checks the file, writes what waits and has it
// synced from time to time. The first failure is kept in failure_, after which new lines are
// dropped and the whole lines already written stay. A file deleted meanwhile is still written
// through its open descriptor and copied to a new name at the end.
constexpr std::int64_t hundredth_us = 10'000;

// The file's sync, by the calls given or the system's.
int sync_with(const Recorder::FileCalls& calls, int fd) {
    return calls.sync ? calls.sync(fd) : system::sync_file(fd);
}

}  // namespace

// Asks for a sync now and then and makes it on its own thread: on a busy disk one
// can take tens of milliseconds, many monitor passes. What it reports is taken at the
// next write.
struct Recorder::Syncer {
    Syncer(int file, std::shared_ptr<const FileCalls> file_calls)
        : fd(file), calls(std::move(file_calls)) {}
    // The flag is set under the lock so that the thread cannot miss it between testing its
    // condition and going to sleep. Joining waits for a sync under way; the thread is not joinable
    // if start() never succeeded.
    ~Syncer() {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        if (thread.joinable()) {
            thread.join();
        }
    }
    Syncer(const Syncer&) = delete;
    Syncer& operator=(const Syncer&) = delete;

    // The thread holds this object's address, so the Syncer must stay in place while it runs.
    // Throws std::system_error when no thread can be made.
    void start() {
        thread = std::thread([this] { run(); });
    }
    // Requests merge: however many come during one sync, a single further sync follows.
    void ask() {
        {
            const std::lock_guard lock(mutex);
            wanted = true;
        }
        wake.notify_one();
    }
    // The errno of the first sync that failed, or 0.
    int failed() {
        const std::lock_guard lock(mutex);
        return error;
    }

    void run() {
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [this] { return wanted || stopping; });
            // Tested before wanted is served, so a request still pending at the end is dropped;
            // finish() makes a last sync of its own.
            if (stopping) {
                return;
            }
            // Cleared before the sync, not after: a request that comes during it may concern bytes
            // it does not cover, and must lead to another.
            wanted = false;
            // The lock is let go for the slow call, or ask() and failed() would hold up the
            // session for as long as the disk takes.
            lock.unlock();
            const int result = sync_with(*calls, fd);
            lock.lock();
            // A later sync that succeeds must not hide an earlier failure.
            if (error == 0) {
                error = result;
            }
        }
    }

    // Borrowed from the recorder, which must destroy the Syncer before it closes the file.
    const int fd;
    // Shared, so that the thread does not depend on where the Recorder itself lives.
    const std::shared_ptr<const FileCalls> calls;
    std::mutex mutex;
    std::condition_variable wake;
    bool wanted = false;
    bool stopping = false;
    int error = 0;
    std::thread thread;
};

std::variant<Recorder, std::string> Recorder::create(const std::string& path, FileCalls calls) {
    // A device's name (NUL, CON, COM1 on Windows) would open the device, never a file.
    if (system::names_a_device(path)) {
        return escaped(path) +
               ": is the name of a device of Windows, not of a file; give the recording "
               "another name";
    }
    // An existing name is refused, a symbolic link included, so the recording can neither
    // overwrite a file nor be sent through a link planted in its place.
    const system::Opened made = system::create_new_file(path);
    if (made.fd < 0) {
        if (made.error == EEXIST) {
            return escaped(path) + ": already exists; a recording is never written over a file";
        }
        return escaped(path) + ": cannot be made: " + system::error_text(made.error);
    }
    return Recorder(made.fd, path, std::move(calls));
}

Recorder::File::~File() {
    if (fd_ >= 0) {
        system::close_file(fd_);
    }
}

Recorder::Recorder(int fd, std::string path, FileCalls calls)
    : file_(fd),
      path_(std::move(path)),
      calls_(std::make_shared<const FileCalls>(std::move(calls))) {}

std::int64_t Recorder::write_at(const char* data, std::size_t size, std::int64_t offset) const {
    return calls_->write_at ? calls_->write_at(file_.fd(), data, size, offset)
                            : system::write_at(file_.fd(), data, size, offset);
}

int Recorder::sync() const { return sync_with(*calls_, file_.fd()); }

int Recorder::truncate(std::int64_t size) const {
    return calls_->truncate ? calls_->truncate(file_.fd(), size)
                            : system::truncate_file(file_.fd(), size);
}

// Defaulted here, where Syncer is a complete type, as destroying the pointer to it requires.
Recorder::Recorder(Recorder&&) noexcept = default;

// For a recording dropped without finish(): the waiting lines are still written, but there is no
// end line and no final sync.
Recorder::~Recorder() {
    if (file_.open()) {
        end_grouped_lines();
        write_waiting();
        close_file();
    }
}

void Recorder::close_file() {
    syncer_.reset();  // waits for a sync under way
    system::close_file(file_.release());
}

void Recorder::begin(std::int64_t start_day_us) {
    // Rounded down to a hundredth of a second: a start at 12'345'678 gives the origin 12'340'000,
    // so an event at the very start stands at 5'678. The write and sync times below count from the
    // exact start.
    origin_day_us_ = start_day_us - start_day_us % hundredth_us;
    next_write_day_us_ = start_day_us;
    next_sync_day_us_ = start_day_us + sync_interval_us;
    add_line(0, "# A session of axisprobe, recorded as it went; axisprobe-replay runs it.\n");
    add_line(0, "# Times are seconds since the start; the clock is the time of day then.\n");
    add_line(0, scenario::clock_line(origin_day_us_));
    add_line(0, "# A key poll of the live program takes about a microsecond.\n");
    add_line(0, scenario::cost_line("poll_key", 1));
}

// Scenario times never go back: after 500, an event that works out at 300 is placed at 500 too.
// Each call can move last_us_ forward, even one made only to learn the present time.
std::int64_t Recorder::scenario_us(std::int64_t day_us) {
    last_us_ = std::max(last_us_, day_us - origin_day_us_);
    return last_us_;
}

void Recorder::add_line(std::int64_t t_us, const std::string& line) {
    if (!failure_.empty()) {
        return;  // the recording has stopped
    }
    waiting_ += line;
    // The offset just past this line, and its time. After a partial write, write_waiting() finds
    // from these which lines reached the file whole.
    waiting_ends_.push_back({waiting_.size(), t_us});
}

void Recorder::line_at(std::int64_t t_us, const std::string& what) {
    add_line(t_us, scenario::event_line(t_us, what));
}

void Recorder::end_key_line() {
    if (line_keys_.empty()) {
        return;
    }
    std::string nameless;
    const std::string what = scenario::keys_what(line_keys_, nameless);
    if (!nameless.empty()) {
        // The live keyboard gives no such key; should one come, the file says so.
        add_line(line_keys_us_, "# keys without a name at " + scenario::time_text(line_keys_us_) +
                                    ":" + nameless + "\n");
    }
    // Nothing is left to tell as an event when none of the keys could be named.
    if (!what.empty()) {
        line_at(line_keys_us_, what);
    }
    line_keys_.clear();
}

void Recorder::end_controls_line() {
    if (line_controls_.empty()) {
        return;
    }
    line_at(line_controls_us_, scenario::controls_what(line_controls_));
    line_controls_.clear();
}

// Each group is closed before the other is opened, so at most one holds anything and the order of
// these calls does not matter.
void Recorder::end_grouped_lines() {
    end_key_line();
    end_controls_line();
}

void Recorder::key(std::int64_t day_us, KeyString key) {
    if (!failure_.empty()) {
        return;
    }
    const std::int64_t t = scenario_us(day_us);
    // Keys of one instant share a line: three at 1'000 and one at 1'500 make two lines. An open
    // group of controls is closed first, which keeps the lines in the order of the events.
    if (t != line_keys_us_ || !line_controls_.empty()) {
        end_grouped_lines();
        line_keys_us_ = t;
    }
    line_keys_.push_back(key);
}

void Recorder::device(std::int64_t day_us, const StreamDevice* device) {
    if (!failure_.empty()) {
        return;
    }
    // Keys or controls still gathered came before this event, so their line must go first.
    end_grouped_lines();
    line_at(scenario_us(day_us), scenario::device_what(device));
}

void Recorder::control(const ControlChange& change) {
    if (!failure_.empty()) {
        return;
    }
    const std::int64_t t = scenario_us(change.day_us);
    // The counterpart of the test in key(): the same instant joins the group, while a new time or
    // waiting keys close what is open.
    if (t != line_controls_us_ || !line_keys_.empty()) {
        end_grouped_lines();
        line_controls_us_ = t;
    }
    line_controls_.push_back(change);
}

void Recorder::axis(std::int64_t day_us, int axis, std::optional<std::int16_t> count) {
    if (axis != 0 && axis != 1) {
        return;
    }
    // Only changes are recorded. No answer is a value of its own here, so an axis that falls
    // silent gets one line rather than one at each poll.
    std::optional<std::int16_t>& last = counts_[static_cast<std::size_t>(axis)];
    if (last == count) {
        return;
    }
    last = count;
    end_grouped_lines();
    line_at(scenario_us(day_us), scenario::axis_what(axis, count));
}

void Recorder::button(std::int64_t day_us, int button, bool down) {
    if (button != 0 && button != 1) {
        return;
    }
    bool& last = buttons_down_[static_cast<std::size_t>(button)];
    if (last == down) {
        return;
    }
    last = down;
    end_grouped_lines();
    line_at(scenario_us(day_us), scenario::button_what(button, down));
}

// Told once, and failure_ stays empty, by which a listener can tell this notice from a stop.
void Recorder::note_deleted() {
    if (deleted_) {
        return;
    }
    deleted_ = true;
    if (tell_failure_) {
        tell_failure_(escaped(path_) +
                      ": the file was deleted; the recording goes on and is saved beside it "
                      "when the session ends");
    }
}

// Gives the reason to stop, or nothing when writing may go on. A deletion is no reason, since the
// open descriptor still takes writes.
std::optional<std::string> Recorder::file_lost() {
    const system::NameCheck check = system::check_name(file_.fd(), path_);
    if (check.error != 0) {
        return std::string(system::error_text(check.error));
    }
    switch (check.where) {
        case system::Whereabouts::under_its_name: break;
        case system::Whereabouts::deleted: note_deleted(); break;
        case system::Whereabouts::not_under_its_name:
            return std::string("the file is no longer under its name (moved or replaced)");
    }
    return std::nullopt;
}

// The first reason is kept. The waiting lines are dropped, because writing them later would leave
// a gap in the session.
void Recorder::stop(std::string reason) {
    if (failure_.empty()) {
        failure_ = std::move(reason);
    }
    waiting_.clear();
    waiting_ends_.clear();
    line_keys_.clear();
}

void Recorder::write_out(std::int64_t day_us) {
    next_write_day_us_ = day_us + write_interval_us;
    // A recording that has already stopped leaves here, so any failure met further down is new and
    // its message is told only once.
    if (!file_.open() || !failure_.empty()) {
        return;
    }
    if (syncer_) {
        if (const int error = syncer_->failed(); error != 0) {
            stop(std::string("cannot be synced to the disk: ") + system::error_text(error));
        }
    }
    if (failure_.empty()) {
        // Checked before the write, so that no more lines go into a file that was moved or
        // replaced.
        if (const std::optional<std::string> lost = file_lost()) {
            stop(*lost);
        }
    }
    if (failure_.empty()) {
        end_grouped_lines();
        write_waiting();
    }
    if (!failure_.empty()) {
        if (tell_failure_) {
            // file_us_ is the time of the last whole line in the file, not the present moment.
            tell_failure_(escaped(path_) + ": the recording stopped at " +
                          scenario::time_text(file_us_) + " s: " + failure_ +
                          " (the session goes on; the lines before stay)");
        }
        return;
    }
    // Without new bytes since the last sync there is nothing to ask for, however long ago it was.
    if (unsynced_ && day_us >= next_sync_day_us_) {
        unsynced_ = false;
        next_sync_day_us_ = day_us + sync_interval_us;
        if (!syncer_ && !without_thread_) {
            try {
                auto syncer = std::make_unique<Syncer>(file_.fd(), calls_);
                syncer->start();
                // Kept only once its thread runs; if start() throws, syncer_ stays empty and the
                // sync is made directly below.
                syncer_ = std::move(syncer);
            } catch (const std::system_error&) {
                // No thread to be had (the page has none): it is not asked for again.
                without_thread_ = true;
            }
        }
        if (!syncer_) {
            // The sync is made here, and the pass waits for it.
            if (const int error = sync(); error != 0) {
                stop(std::string("cannot be synced to the disk: ") + system::error_text(error));
            }
            return;
        }
        syncer_->ask();
    }
}

void Recorder::write_waiting() {
    if (!file_.open() || waiting_.empty()) {
        return;
    }
    std::size_t done = 0;
    while (done < waiting_.size()) {
        // The offset is given explicitly, so a retry after a partial write continues just behind
        // the bytes already in the file.
        const std::int64_t n = write_at(waiting_.data() + done, waiting_.size() - done,
                                        file_bytes_ + static_cast<std::int64_t>(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Writing nothing counts as a failure too, or the loop would never end.
        if (n <= 0) {
            std::string reason =
                n < 0 ? std::string(system::error_text(errno)) : "nothing could be written";
            // The whole lines of what was written stay; a line cut short is taken back.
            std::size_t whole = 0;
            // With lines ending at 30, 50 and 80 and 60 bytes written, whole becomes 50:
            // file_bytes_ grows by 50 and the truncation takes the last 10 bytes off the file.
            for (const LineEnd& line : waiting_ends_) {
                if (line.end > done) {
                    break;
                }
                whole = line.end;
                file_us_ = line.t_us;
            }
            file_bytes_ += static_cast<std::int64_t>(whole);
            if (whole < done) {
                if (const int error = truncate(file_bytes_); error != 0) {
                    // From here on nothing may be appended, since an end line would run into the
                    // broken one.
                    cut_short_ = true;
                    reason +=
                        std::string("; a line is left cut short: ") + system::error_text(error);
                }
            }
            stop(std::move(reason));
            return;
        }
        done += static_cast<std::size_t>(n);
    }
    file_bytes_ += static_cast<std::int64_t>(waiting_.size());
    // add_line() fills both containers together, so non-empty text means there is a last entry.
    file_us_ = waiting_ends_.back().t_us;
    unsynced_ = true;
    waiting_.clear();
    waiting_ends_.clear();
}

// The end time of a stopped recording: a little after its last written line, but not beyond the
// session's end, and never before that line.
std::int64_t Recorder::stopped_end_us(std::int64_t session_end_us) const {
    return std::min(file_us_ + scenario::last_line_shown_us, std::max(session_end_us, file_us_));
}

void Recorder::end_after_stop(std::int64_t session_end_us) {
    if (cut_short_) {
        return;
    }
    const std::string line = scenario::end_line(stopped_end_us(session_end_us));
    // Written directly, because add_line() takes nothing once failure_ is set. It is tried once; a
    // partial line is cut off again, and when n is zero or less nothing needs undoing.
    const std::int64_t n = write_at(line.data(), line.size(), file_bytes_);
    if (n == static_cast<std::int64_t>(line.size())) {
        file_bytes_ += n;
    } else if (n > 0 && truncate(file_bytes_) != 0) {
        cut_short_ = true;
    }
}

bool Recorder::finish(std::int64_t day_us) {
    // The file is released at the end of the first call, so a second one only repeats the result.
    if (!file_.open()) {
        return failure_.empty();
    }
    // A deletion since the last write is saved too.
    if (system::check_name(file_.fd(), path_).where == system::Whereabouts::deleted) {
        note_deleted();
    }
    end_grouped_lines();
    const std::int64_t end_us = scenario_us(day_us);
    add_line(end_us, scenario::end_line(end_us));
    write_waiting();
    if (!failure_.empty()) {
        end_after_stop(end_us);
    }
    // The lines kept deserve the disk even when the recording stopped early.
    syncer_.reset();
    if (const int error = sync(); error != 0 && failure_.empty()) {
        failure_ = system::error_text(error);
    }
    // Must come before the close: with the name gone, the open descriptor is the only way to the
    // bytes.
    if (deleted_ && !cut_short_) {
        save_beside();
    }
    // An interrupted close is not counted as a failure; the sync above has already reported on the
    // data.
    if (const int error = system::close_file(file_.release());
        error != 0 && failure_.empty() && error != EINTR) {
        failure_ = system::error_text(error);
    }
    return failure_.empty();
}

namespace {

// "take.scn" as "take.saved.scn", then "take.saved-2.scn" and so on: beside the name, and
// still a scenario by its ending.
std::string saved_name(const std::string& path, int n) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = path.rfind('.');
    // A dot in a folder's name or at the start of the file's name begins no ending: "a.b/take"
    // becomes "a.b/take.saved", and ".scn" becomes ".scn.saved".
    if (dot == std::string::npos || dot <= base) {
        dot = path.size();
    }
    return path.substr(0, dot) + ".saved" + (n > 1 ? "-" + std::to_string(n) : "") +
           path.substr(dot);
}

// Copies the first size bytes of one file to another and syncs it; 0 or an errno.
int copy_bytes(int from, int to, std::int64_t size) {
    std::vector<char> buffer(64 * 1024);
    std::int64_t done = 0;
    while (done < size) {
        // A size of 150'000 is copied as 65'536, 65'536 and 18'928 bytes.
        const std::size_t want = static_cast<std::size_t>(
            std::min<std::int64_t>(size - done, static_cast<std::int64_t>(buffer.size())));
        const std::int64_t n = system::read_at(from, buffer.data(), want, done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // The file ending before size bytes were read is an error as well, though the system
            // gives no errno for it.
            return n < 0 ? errno : EIO;
        }
        std::int64_t put = 0;
        while (put < n) {
            const std::int64_t m = system::write_at(to, buffer.data() + put,
                                                    static_cast<std::size_t>(n - put), done + put);
            if (m < 0 && errno == EINTR) {
                continue;
            }
            if (m <= 0) {
                return m < 0 ? errno : ENOSPC;
            }
            put += m;
        }
        done += n;
    }
    return system::sync_file(to);
}

}  // namespace

void Recorder::save_beside() {
    std::string name;
    system::Opened made;
    for (int n = 1; n <= 100; ++n) {
        name = saved_name(path_, n);
        made = system::create_new_file(name);
        // Only a name already taken leads to the next number; any other error would most likely
        // meet every name, so it ends the search.
        if (made.fd >= 0 || made.error != EEXIST) {
            break;
        }
    }
    // Copies only up to file_bytes_, the end of the last whole line counted.
    int error = made.fd < 0 ? made.error : copy_bytes(file_.fd(), made.fd, file_bytes_);
    if (made.fd >= 0) {
        if (const int closed = system::close_file(made.fd); error == 0 && closed != EINTR) {
            error = closed;
        }
    }
    if (error != 0) {
        // An earlier failure keeps its place, being the reason the recording is incomplete.
        if (failure_.empty()) {
            failure_ = "the file was deleted, and it could not be saved as " + escaped(name) +
                       ": " + system::error_text(error);
        }
        return;
    }
    saved_as_ = name;
    if (tell_failure_) {
        tell_failure_(escaped(path_) + ": the file was deleted; the recording is saved as " +
                      escaped(name));
    }
}

std::string Recorder::end_so_far(std::int64_t day_us) {
    if (!file_.open()) {
        return {};
    }
    // Writes now, whether or not a write is due, so that the file and the returned line together
    // make a whole scenario.
    write_out(day_us);
    if (cut_short_) {
        return {};
    }
    const std::int64_t now_us = scenario_us(day_us);
    // The end line is only returned, not written, as the session may still add lines. After a stop
    // it is the time finish() would use, not the present one.
    return scenario::end_line(failure_.empty() ? now_us : stopped_end_us(now_us));
}

bool Recorder::finish_without_display() {
    add_line(0, "# There was no graphical display: the program showed its display-requirement\n");
    add_line(0,
             "# message on the terminal, which gives neither this grid nor the graphics mode.\n");
    add_line(0, scenario::refusal_line({true, Mode::vga16, 40, 50}));
    add_line(0, scenario::refusal_line({false, Mode::vga16, 0, 0}));
    // Ending at the origin itself adds no elapsed time to the recording.
    return finish(origin_day_us_);
}

}  // namespace axisprobe::record
