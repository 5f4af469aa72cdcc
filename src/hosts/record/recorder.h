// The recorder: a live session written as it goes as a scenario that axisprobe-replay
// runs: the time of day at the start, every key, axis count and button change at its
// time, and the end.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "machine/key_string.h"

namespace axisprobe::record {

// Every time given to the recorder is an instant on the live clock's day-time line:
// microseconds since the local midnight of the day the session started. The scenario's
// times count from the session's start cut to whole hundredths, which the clock line
// names, so the replay's clock readings and clock-tick instants fall where the live ones
// fell (the button latch depends on them).
class Recorder {
public:
    // Makes the file, never an existing one: a file or a link (even a dangling one) in
    // its place is refused, so nothing is followed or overwritten. On failure, the line
    // to show ("FILE: reason").
    static std::variant<Recorder, std::string> create(const std::string& path);

    Recorder(Recorder&& other) noexcept;
    Recorder& operator=(Recorder&&) = delete;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    // Closes the file; what is written stays (without an end line if finish was not called).
    ~Recorder();

    // The session starts at this instant: writes the clock line and the key poll's cost.
    void begin(std::int64_t start_day_us);

    // A key the keyboard put into the type-ahead buffer. Keys given at one instant make one
    // line: a text when all are printable ASCII, else a list of key names.
    void key(std::int64_t day_us, KeyString key);
    // The count an axis (0 X, 1 Y) answered with, or nothing when it did not answer;
    // written when it differs from the axis's last line (an axis is silent until then).
    void axis(std::int64_t day_us, int axis, std::optional<std::int16_t> count);
    // A fire button's state (0 A, 1 B), as the button latch is told it; written when it
    // changes (both are up until then).
    void button(std::int64_t day_us, int button, bool down);

    // Writes out what waits once half a second has passed since the last write, so a
    // program that is killed loses at most the last second. Cheap when nothing is due.
    void flush_if_due(std::int64_t day_us) {
        if (day_us >= next_write_day_us_) {
            write_out(day_us);
        }
    }

    // The session ended at this instant: writes what waits and the end line, and closes the
    // file. False when some of the recording could not be written (failure() says why).
    bool finish(std::int64_t day_us);

    // Instead of begin and finish, for a program that ran without a graphical display: the
    // display's refusals and an end at the start, so that the replay shows the same message.
    bool finish_without_display();

    // The first failure to write, or empty.
    const std::string& failure() const { return failure_; }
    const std::string& path() const { return path_; }

    // How long lines may wait before they are written.
    static constexpr std::int64_t write_interval_us = 500'000;

private:
    Recorder(int fd, std::string path);

    // The scenario's time of a day-time instant; never earlier than a line before it.
    std::int64_t scenario_us(std::int64_t day_us);
    void end_key_line();
    void line_at(std::int64_t t_us, const std::string& what);
    void write_out(std::int64_t day_us);
    void write_all(const std::string& bytes);

    int fd_ = -1;
    std::string path_;
    std::string failure_;
    std::int64_t origin_day_us_ = 0;
    std::int64_t last_us_ = 0;
    std::int64_t next_write_day_us_ = 0;
    std::string waiting_;  // lines not yet written

    // The keys given at one instant, written when a later line comes.
    std::vector<KeyString> line_keys_;
    std::int64_t line_keys_us_ = -1;

    std::array<std::optional<std::int16_t>, 2> counts_{};  // nothing: silent
    std::array<bool, 2> buttons_down_{false, false};
};

}  // namespace axisprobe::record
