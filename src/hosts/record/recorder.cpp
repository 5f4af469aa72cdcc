// The recorder: scenario lines for a live session, written to a file of its own as they come.
#include "record/recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "machine/clock_tick.h"
#include "machine/key_names.h"
#include "machine/scenario_time.h"

namespace axisprobe::record {

namespace {

// Turns the calls of a live session into scenario text that gathers in waiting_ and goes to the
// file in batches. Keys are held back in line_keys_ until the instant changes or other output is
// due, so code that adds an event line must call end_key_line first or the lines change order.
// Axis and button calls that repeat the last state add nothing. The first write failure stays in
// failure_ and stops later writing, while the calls themselves go on as before. begin has to come
// before the first event, since it sets the origin that times count from.
constexpr std::int64_t hundredth_us = 10'000;

// HH:MM:SS.hh of a day-time instant that is a whole hundredth.
std::string clock_text(std::int64_t day_us) {
    // Wraps at a day, then splits by division: 3,723,450,000 us is 372,345 hundredths, or 3,723
    // seconds and 45 hundredths, giving 01:02:03.45.
    const std::int64_t hundredths = day_us % axisprobe::day_us / hundredth_us;
    const std::int64_t seconds = hundredths / 100;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld.%02lld",
                  static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60),
                  static_cast<long long>(hundredths % 100));
    return buf;
}

// The size test comes first, so a two-part key is never taken for the character in its first part.
bool printable_ascii(KeyString key) {
    return key.size() == 1 && key[0] >= ' ' && key[0] <= '~';
}

}  // namespace

std::variant<Recorder, std::string> Recorder::create(const std::string& path) {
    // O_EXCL: an existing name is refused, a symbolic link included, so the recording can
    // neither overwrite a file nor be sent through a link planted in its place.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        // Saved at once, because building the strings below may change errno.
        const int error = errno;
        if (error == EEXIST) {
            return path + ": already exists; a recording is never written over a file";
        }
        return path + ": cannot be made: " + std::strerror(error);
    }
    return Recorder(fd, path);
}

Recorder::Recorder(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

// create returns the recorder inside a variant, which moves it. The source's descriptor becomes
// -1, so its destructor neither writes nor closes the file the new object now owns.
Recorder::Recorder(Recorder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      failure_(std::move(other.failure_)),
      origin_day_us_(other.origin_day_us_),
      last_us_(other.last_us_),
      next_write_day_us_(other.next_write_day_us_),
      waiting_(std::move(other.waiting_)),
      line_keys_(std::move(other.line_keys_)),
      line_keys_us_(other.line_keys_us_),
      counts_(other.counts_),
      buttons_down_(other.buttons_down_) {}

// After finish the descriptor is -1 and nothing is left to do here. Otherwise the held keys and
// waiting lines are written, but a failure at this point can no longer be reported.
Recorder::~Recorder() {
    if (fd_ >= 0) {
        end_key_line();
        write_all(waiting_);
        ::close(fd_);
    }
}

void Recorder::begin(std::int64_t start_day_us) {
    // The clock line can name only whole hundredths, so the remainder moves into the event times:
    // a start at 45,678 us gives an origin of 40,000, and an event at that same instant is timed
    // 5,678.
    origin_day_us_ = start_day_us - start_day_us % hundredth_us;
    // Makes the first flush_if_due at or after the start write the header without waiting for the
    // interval.
    next_write_day_us_ = start_day_us;
    waiting_ +=
        "# A session of axisprobe, recorded as it went; axisprobe-replay runs it.\n"
        "# Times are seconds since the start; the clock is the time of day then.\n"
        "clock " +
        clock_text(origin_day_us_) +
        "\n"
        "# A key poll of the live program takes about a microsecond.\n"
        "cost poll_key 1\n";
}

std::int64_t Recorder::scenario_us(std::int64_t day_us) {
    // A clock that steps back cannot put lines out of order: after a line at 2,000,000, an event
    // at 1,999,000 is also written as 2,000,000.
    last_us_ = std::max(last_us_, day_us - origin_day_us_);
    return last_us_;
}

void Recorder::line_at(std::int64_t t_us, const std::string& what) {
    waiting_ += "at ";
    waiting_ += format_time_us(t_us);
    waiting_ += ' ';
    waiting_ += what;
    waiting_ += '\n';
}

void Recorder::end_key_line() {
    if (line_keys_.empty()) {
        return;
    }
    std::string what;
    // A single key outside printable ASCII turns the whole group into a list of names, since a
    // line is either text or key.
    if (std::all_of(line_keys_.begin(), line_keys_.end(), printable_ascii)) {
        what = "text \"";
        for (const KeyString key : line_keys_) {
            // Quotes and backslashes would otherwise end or alter the quoted text: the keys a, \"
            // and b become \"a\\"b\".
            if (key[0] == '"' || key[0] == '\\') {
                what += '\\';
            }
            what += key[0];
        }
        what += '"';
    } else {
        what = "key";
        std::string nameless;
        for (const KeyString key : line_keys_) {
            if (const std::optional<std::string> name = key_name(key)) {
                what += ' ';
                what += *name;
            } else {
                nameless += ' ';
                nameless += std::to_string(static_cast<unsigned char>(key[0]));
                if (key.size() == 2) {
                    nameless += '+';
                    nameless += std::to_string(key.scan_code());
                }
            }
        }
        if (!nameless.empty()) {
            // The live keyboard gives no such key; should one come, the file says so.
            waiting_ += "# keys without a name at " + format_time_us(line_keys_us_) + ":" +
                        nameless + "\n";
        }
        // No key in the group had a name, so only the comment line is left and no empty key line
        // is written.
        if (what == "key") {
            what.clear();
        }
    }
    if (!what.empty()) {
        line_at(line_keys_us_, what);
    }
    line_keys_.clear();
}

void Recorder::key(std::int64_t day_us, KeyString key) {
    const std::int64_t t = scenario_us(day_us);
    // line_keys_us_ starts at -1 and scenario times are never negative, so the first key always
    // sets it.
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
    // An unanswered read equals the initial empty state, so an axis that never answers gets no
    // line. Reads of 512, 512 and nothing give two lines: 512, then silent.
    if (last == count) {
        return;
    }
    last = count;
    end_key_line();
    std::string what = axis == 0 ? "axis x " : "axis y ";
    what += count ? std::to_string(*count) : std::string("silent");
    line_at(scenario_us(day_us), what);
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
    line_at(scenario_us(day_us),
            std::string(button == 0 ? "button a " : "button b ") + (down ? "down" : "up"));
}

void Recorder::write_out(std::int64_t day_us) {
    end_key_line();
    write_all(waiting_);
    waiting_.clear();
    next_write_day_us_ = day_us + write_interval_us;
}

void Recorder::write_all(const std::string& bytes) {
    // After one failure nothing more is written, so the file stops at that point and does not go
    // on with a gap in it.
    if (fd_ < 0 || !failure_.empty()) {
        return;
    }
    std::size_t done = 0;
    // write may take only part: if 120 of 300 bytes go out, the next call offers the remaining
    // 180.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero counts as a failure too, or the loop could repeat forever without progress.
        if (n <= 0) {
            failure_ = n < 0 ? std::strerror(errno) : "nothing could be written";
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

bool Recorder::finish(std::int64_t day_us) {
    // A repeated call writes no second end line and reports the outcome of the first.
    if (fd_ < 0) {
        return failure_.empty();
    }
    end_key_line();
    waiting_ += "end " + format_time_us(scenario_us(day_us)) + "\n";
    write_all(waiting_);
    waiting_.clear();
    // EINVAL means the file is of a kind that cannot be synced, which does not count as lost
    // recording.
    if (failure_.empty() && ::fsync(fd_) != 0 && errno != EINVAL) {
        failure_ = std::strerror(errno);
    }
    // close stands first in the condition so that it runs even after an earlier failure. It is not
    // retried on EINTR, as Linux has already released the descriptor by then.
    if (::close(fd_) != 0 && failure_.empty() && errno != EINTR) {
        failure_ = std::strerror(errno);
    }
    fd_ = -1;
    return failure_.empty();
}

bool Recorder::finish_without_display() {
    waiting_ +=
        "# There was no graphical display: the program showed its display-requirement\n"
        "# message on the terminal, which gives neither this grid nor the graphics mode.\n"
        "display refuse grid 40x50\n"
        "display refuse mode vga16\n";
    // Without begin the origin is still 0, so the end line falls at time zero.
    return finish(origin_day_us_);
}

}  // namespace axisprobe::record
