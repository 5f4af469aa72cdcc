// Scenario: the model of a scenario file, what the scripted devices and display follow
// (per-call costs, timed device events, display refusals, the end of the run).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "machine/device_stream.h"
#include "machine/display.h"
#include "machine/key_string.h"

namespace axisprobe::scenario {

// Per-call costs in microseconds of virtual time; read_axis_port selects the sampler
// model (500 us + count x 2 us, 1,200 us for an axis that does not answer).
struct Costs {
    bool read_axis_port = true;
    std::int64_t read_axis_us = 0;  // used when read_axis_port is false
    std::int64_t poll_key_us = 10;
    std::int64_t button_down_us = 5;
    std::int64_t button_latched_us = 5;
    std::int64_t seconds_since_midnight_us = 1;
};

struct KeysEvent {
    std::vector<KeyString> keys;
};

// The counts of an axis event: one count, or a sequence whose last value holds. A single
// count, all that a recording holds and millions of them in a long one, is kept without an
// allocation of its own; a sequence lives on the heap, in one piece.
class AxisCounts {
public:
    using value_type = std::int16_t;
    using const_iterator = const std::int16_t*;
    using iterator = const_iterator;

    AxisCounts() = default;
    AxisCounts(std::initializer_list<std::int16_t> counts) {
        for (const std::int16_t count : counts) {
            push_back(count);
        }
    }
    AxisCounts(const AxisCounts& other)
        : many_(other.many_ ? std::make_unique<std::vector<std::int16_t>>(*other.many_) : nullptr),
          size_(other.size_),
          one_(other.one_) {}
    AxisCounts(AxisCounts&&) noexcept = default;
    AxisCounts& operator=(const AxisCounts& other) {
        if (this != &other) {
            *this = AxisCounts(other);
        }
        return *this;
    }
    AxisCounts& operator=(AxisCounts&&) noexcept = default;
    ~AxisCounts() = default;

    void push_back(std::int16_t count) {
        if (size_ == 0) {
            one_ = count;
        } else {
            if (!many_) {
                many_ = std::make_unique<std::vector<std::int16_t>>(1, one_);
            }
            many_->push_back(count);
        }
        ++size_;
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const std::int16_t* begin() const { return many_ ? many_->data() : &one_; }
    const std::int16_t* end() const { return begin() + size_; }
    std::int16_t operator[](std::size_t i) const { return begin()[i]; }

    friend bool operator==(const AxisCounts& a, const AxisCounts& b) {
        return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    std::unique_ptr<std::vector<std::int16_t>> many_;  // two counts or more
    std::size_t size_ = 0;
    std::int16_t one_ = 0;  // the only count
};

struct AxisEvent {
    int axis = 0;         // 0 X, 1 Y
    bool silent = false;  // the axis stops answering
    AxisCounts counts;    // one count, or a sequence whose last value holds
};
struct ButtonEvent {
    int button = 0;  // 0 A, 1 B
    bool down = false;
};
struct SnapEvent {
    std::string name;
};
// The device stream: the device in use from this time on, or none (null); shared, so that
// an event stays small.
struct DeviceEvent {
    std::shared_ptr<const StreamDevice> device;
};
// Changes of the device's controls at one instant (their day_us is not kept: the event's
// time is theirs).
struct ControlsEvent {
    std::vector<ControlChange> changes;
};

struct Event {
    std::int64_t time_us = 0;  // virtual time since the program started
    int line = 0;              // line of the scenario file
    std::variant<KeysEvent, AxisEvent, ButtonEvent, SnapEvent, DeviceEvent, ControlsEvent> what;
};

struct Refusal {
    bool grid = false;  // a grid (columns x rows) rather than a mode
    Mode mode = Mode::vga16;
    int columns = 0;
    int rows = 0;
};

// How long past its last line a recording whose end is not known runs (a killed session's,
// or one that stopped while the session went on): long enough for the monitor to show that
// line's state, which the instant of the line itself is not.
inline constexpr std::int64_t last_line_shown_us = 1'000'000;

struct Scenario {
    std::int64_t clock_start_us = 12LL * 3600 * 1'000'000;  // time of day at start
    Costs costs;
    std::vector<Refusal> refusals;
    // A scenario file without an end line ends a second after its last event, and not
    // before 600 s.
    std::int64_t end_us = 600LL * 1'000'000;
    std::vector<Event> events;  // sorted by time, equal times in file order
};

}  // namespace axisprobe::scenario
