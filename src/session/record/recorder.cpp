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

constexpr std::int64_t hundredth_us = 10'000;

}  // namespace

// Asks for a sync now and then and makes it on its own thread: on a busy disk one
// can take tens of milliseconds, many monitor passes. What it reports is taken at the
// next write.
struct Recorder::Syncer {
    explicit Syncer(int file) : fd(file) {}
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

    void start() { thread = std::thread([this] { run(); }); }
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
            if (stopping) {
                return;
            }
            wanted = false;
            lock.unlock();
            const int result = system::sync_file(fd);
            lock.lock();
            if (error == 0) {
                error = result;
            }
        }
    }

    const int fd;
    std::mutex mutex;
    std::condition_variable wake;
    bool wanted = false;
    bool stopping = false;
    int error = 0;
    std::thread thread;
};

std::variant<Recorder, std::string> Recorder::create(const std::string& path) {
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
    return Recorder(made.fd, path);
}

Recorder::File::~File() {
    if (fd_ >= 0) {
        system::close_file(fd_);
    }
}

Recorder::Recorder(int fd, std::string path) : file_(fd), path_(std::move(path)) {}

Recorder::Recorder(Recorder&&) noexcept = default;

Recorder::~Recorder() {
    if (file_.open()) {
        end_key_line();
        write_waiting();
        close_file();
    }
}

void Recorder::close_file() {
    syncer_.reset();  // waits for a sync under way
    system::close_file(file_.release());
}

void Recorder::begin(std::int64_t start_day_us) {
    origin_day_us_ = start_day_us - start_day_us % hundredth_us;
    next_write_day_us_ = start_day_us;
    next_sync_day_us_ = start_day_us + sync_interval_us;
    add_line(0, "# A session of axisprobe, recorded as it went; axisprobe-replay runs it.\n");
    add_line(0, "# Times are seconds since the start; the clock is the time of day then.\n");
    add_line(0, scenario::clock_line(origin_day_us_));
    add_line(0, "# A key poll of the live program takes about a microsecond.\n");
    add_line(0, scenario::cost_line("poll_key", 1));
}

std::int64_t Recorder::scenario_us(std::int64_t day_us) {
    last_us_ = std::max(last_us_, day_us - origin_day_us_);
    return last_us_;
}

void Recorder::add_line(std::int64_t t_us, const std::string& line) {
    if (!failure_.empty()) {
        return;  // the recording has stopped
    }
    waiting_ += line;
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
        add_line(line_keys_us_, "# keys without a name at " +
                                    scenario::time_text(line_keys_us_) + ":" + nameless + "\n");
    }
    if (!what.empty()) {
        line_at(line_keys_us_, what);
    }
    line_keys_.clear();
}

void Recorder::key(std::int64_t day_us, KeyString key) {
    if (!failure_.empty()) {
        return;
    }
    const std::int64_t t = scenario_us(day_us);
    if (t != line_keys_us_) {
        end_key_line();
        line_keys_us_ = t;
    }
    line_keys_.push_back(key);
}

void Recorder::axis(std::int64_t day_us, int axis, std::optional<std::int16_t> count) {
    if (axis != 0 && axis != 1) {
        return;
    }
    std::optional<std::int16_t>& last = counts_[static_cast<std::size_t>(axis)];
    if (last == count) {
        return;
    }
    last = count;
    end_key_line();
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
    end_key_line();
    line_at(scenario_us(day_us), scenario::button_what(button, down));
}

std::optional<std::string> Recorder::file_lost() const {
    const system::NameCheck check = system::check_name(file_.fd(), path_);
    if (check.error != 0) {
        return std::string(system::error_text(check.error));
    }
    switch (check.where) {
        case system::Whereabouts::under_its_name:
            break;
        case system::Whereabouts::deleted:
            return std::string("the file was deleted");
        case system::Whereabouts::not_under_its_name:
            return std::string("the file is no longer under its name (moved or replaced)");
    }
    return std::nullopt;
}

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
    if (!file_.open() || !failure_.empty()) {
        return;
    }
    if (syncer_) {
        if (const int error = syncer_->failed(); error != 0) {
            stop(std::string("cannot be synced to the disk: ") + system::error_text(error));
        }
    }
    if (failure_.empty()) {
        if (const std::optional<std::string> lost = file_lost()) {
            stop(*lost);
        }
    }
    if (failure_.empty()) {
        end_key_line();
        write_waiting();
    }
    if (!failure_.empty()) {
        if (tell_failure_) {
            tell_failure_(escaped(path_) + ": the recording stopped at " +
                          scenario::time_text(file_us_) + " s: " + failure_ +
                          " (the session goes on; the lines before stay)");
        }
        return;
    }
    if (unsynced_ && day_us >= next_sync_day_us_) {
        unsynced_ = false;
        next_sync_day_us_ = day_us + sync_interval_us;
        if (!syncer_ && !without_thread_) {
            try {
                auto syncer = std::make_unique<Syncer>(file_.fd());
                syncer->start();
                syncer_ = std::move(syncer);
            } catch (const std::system_error&) {
                // No thread to be had (the page has none): it is not asked for again.
                without_thread_ = true;
            }
        }
        if (!syncer_) {
            // The sync is made here, and the pass waits for it.
            if (const int error = system::sync_file(file_.fd()); error != 0) {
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
        const std::int64_t n =
            system::write_at(file_.fd(), waiting_.data() + done, waiting_.size() - done,
                             file_bytes_ + static_cast<std::int64_t>(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            std::string reason =
                n < 0 ? std::string(system::error_text(errno)) : "nothing could be written";
            // The whole lines of what was written stay; a line cut short is taken back.
            std::size_t whole = 0;
            for (const LineEnd& line : waiting_ends_) {
                if (line.end > done) {
                    break;
                }
                whole = line.end;
                file_us_ = line.t_us;
            }
            file_bytes_ += static_cast<std::int64_t>(whole);
            if (whole < done) {
                if (const int error = system::truncate_file(file_.fd(), file_bytes_); error != 0) {
                    cut_short_ = true;
                    reason += std::string("; a line is left cut short: ") + system::error_text(error);
                }
            }
            stop(std::move(reason));
            return;
        }
        done += static_cast<std::size_t>(n);
    }
    file_bytes_ += static_cast<std::int64_t>(waiting_.size());
    file_us_ = waiting_ends_.back().t_us;
    unsynced_ = true;
    waiting_.clear();
    waiting_ends_.clear();
}

void Recorder::end_after_stop() {
    if (cut_short_) {
        return;
    }
    const std::string line = scenario::end_line(file_us_);
    const std::int64_t n = system::write_at(file_.fd(), line.data(), line.size(), file_bytes_);
    if (n == static_cast<std::int64_t>(line.size())) {
        file_bytes_ += n;
    } else if (n > 0 && system::truncate_file(file_.fd(), file_bytes_) != 0) {
        cut_short_ = true;
    }
}

bool Recorder::finish(std::int64_t day_us) {
    if (!file_.open()) {
        return failure_.empty();
    }
    end_key_line();
    const std::int64_t end_us = scenario_us(day_us);
    add_line(end_us, scenario::end_line(end_us));
    write_waiting();
    if (!failure_.empty()) {
        end_after_stop();
    }
    // The lines kept deserve the disk even when the recording stopped early.
    syncer_.reset();
    if (const int error = system::sync_file(file_.fd()); error != 0 && failure_.empty()) {
        failure_ = system::error_text(error);
    }
    if (const int error = system::close_file(file_.release());
        error != 0 && failure_.empty() && error != EINTR) {
        failure_ = system::error_text(error);
    }
    return failure_.empty();
}

std::string Recorder::end_so_far(std::int64_t day_us) {
    if (!file_.open()) {
        return {};
    }
    write_out(day_us);
    if (cut_short_) {
        return {};
    }
    return scenario::end_line(failure_.empty() ? scenario_us(day_us) : file_us_);
}

bool Recorder::finish_without_display() {
    add_line(0, "# There was no graphical display: the program showed its display-requirement\n");
    add_line(0, "# message on the terminal, which gives neither this grid nor the graphics mode.\n");
    add_line(0, scenario::refusal_line({true, Mode::vga16, 40, 50}));
    add_line(0, scenario::refusal_line({false, Mode::vga16, 0, 0}));
    return finish(origin_day_us_);
}

}  // namespace axisprobe::record
