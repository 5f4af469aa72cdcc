// The device meter: the device stream taken in, every control's value now and the figures
// a tester asks of a device: how often it reports and what resolution each axis shows.
// The devices window, the replay and the page read the same meter.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "machine/device_stream.h"
#include "machine/devices.h"

namespace axisprobe {

// Device updates a second, from the instants at which anything changed. The device is
// asked at its own rate but only reports a change, so an interval longer than
// rest_interval_us is a still device, not a slow one, and is not counted. The rate is that
// of the median interval; the spread, the rates of the middle half of the intervals.
struct ReportRate {
    static constexpr std::int64_t rest_interval_us = 100'000;

    std::int64_t updates = 0;    // instants with a change
    std::int64_t intervals = 0;  // intervals counted
    double hz = 0.0;             // 0 until an interval is counted
    double low_hz = 0.0;         // the rate of the 75th percentile interval
    double high_hz = 0.0;        // the rate of the 25th percentile interval
};

// An axis as read so far: its value now, the least and most seen, and its resolution: the
// smallest step between two distinct values seen (0 until two are), how many distinct.
struct AxisSeen {
    std::int32_t value = 0;
    std::int32_t low = 0;
    std::int32_t high = 0;
    std::int32_t step = 0;
    std::int64_t distinct = 0;
};

class DeviceMeter final : public DeviceWatcher {
public:
    void device_taken(std::int64_t day_us, const StreamDevice* device) override;
    void control_changed(const ControlChange& change) override;

    // The device in use, or null.
    const StreamDevice* device() const { return device_ ? &*device_ : nullptr; }
    // Grows at every change of what the meter shows, so a picture is drawn again only then.
    std::uint64_t change_count() const { return change_count_; }

    const AxisSeen& axis(int number) const { return axes_[index(number)]; }
    std::uint8_t hat(int number) const { return hats_[index(number)]; }
    bool button(int number) const { return buttons_[index(number)].down; }
    std::int32_t level(int number) const { return buttons_[index(number)].level; }
    std::int64_t presses(int number) const { return buttons_[index(number)].presses; }
    ReportRate rate() const;

private:
    struct ButtonSeen {
        bool down = false;
        std::int32_t level = 0;
        std::int64_t presses = 0;
    };
    // The distinct values of one axis, a bit each over the device's scale.
    struct ValuesSeen {
        std::vector<std::uint64_t> bits;
        // The nearest value seen below (or above) i within limit of it, or nothing.
        std::optional<std::int64_t> below(std::int64_t i, std::int64_t limit) const;
        std::optional<std::int64_t> above(std::int64_t i, std::int64_t limit) const;
    };

    static std::size_t index(int number) { return static_cast<std::size_t>(number); }
    void axis_value(int number, std::int32_t value);
    void count_update(std::int64_t day_us);

    std::optional<StreamDevice> device_;
    std::uint64_t change_count_ = 0;
    std::vector<AxisSeen> axes_;
    std::vector<ValuesSeen> values_;
    std::vector<std::uint8_t> hats_;
    std::vector<ButtonSeen> buttons_;

    std::int64_t updates_ = 0;
    std::int64_t last_update_us_ = -1;
    // Intervals in microseconds, each with how often it came: a device reports at a steady
    // pace, so there are few.
    std::map<std::int64_t, std::int64_t> intervals_;
    std::int64_t interval_count_ = 0;
};

}  // namespace axisprobe
