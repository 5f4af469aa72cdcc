// The device meter: values now, distinct values as bits, intervals counted by length.
#include "machine/device_meter.h"

#include <algorithm>
#include <array>
#include <bit>

namespace axisprobe {

namespace {

// Turns a stream of control changes into current values, each axis's resolution and the report
// rate. device_taken sizes one slot per control, and control_changed drops changes until a device
// is set or when a number falls outside those slots. An accepted axis change goes through
// axis_value, which marks the value as a bit and searches the bits on either side for its nearest
// neighbours. Accepted changes of every kind then reach count_update, which sorts the time between
// updates into a map by length, and rate reads its quartiles from that map.
constexpr std::int64_t word_bits = 64;

std::size_t word_of(std::int64_t i) { return static_cast<std::size_t>(i / word_bits); }

}  // namespace

std::optional<std::int64_t> DeviceMeter::ValuesSeen::below(std::int64_t i,
                                                           std::int64_t limit) const {
    // The lower bound is inclusive and stops at bit 0, so the search cannot run below the scale.
    const std::int64_t least = std::max<std::int64_t>(0, i - limit);
    std::int64_t j = i - 1;
    while (j >= least) {
        // The bits of j's word from its first up to j itself.
        const int top = static_cast<int>(j % word_bits);
        // Bit 63 has its own case because shifting a 64-bit value by 64 is undefined.
        const std::uint64_t mask = top == 63 ? ~0ULL : (1ULL << (top + 1)) - 1;
        const std::uint64_t word = bits[word_of(j)] & mask;
        const std::int64_t start = j - top;
        if (word != 0) {
            // The highest set bit is the nearest one below i: 58 leading zeros give start + 5.
            const std::int64_t found = start + 63 - std::countl_zero(word);
            // The mask trims only the upper side, so the hit may lie below least. It is the
            // nearest there is, so nothing farther needs a look.
            return found >= least ? std::optional(found) : std::nullopt;
        }
        // Goes on at the last bit of the word before; from word 0 this is -1, which ends the loop.
        j = start - 1;
    }
    return std::nullopt;
}

std::optional<std::int64_t> DeviceMeter::ValuesSeen::above(std::int64_t i,
                                                           std::int64_t limit) const {
    // The last bit held caps the search, so word_of stays inside the vector however large limit
    // is.
    const std::int64_t most =
        std::min<std::int64_t>(static_cast<std::int64_t>(bits.size()) * word_bits - 1, i + limit);
    std::int64_t j = i + 1;
    while (j <= most) {
        const int first = static_cast<int>(j % word_bits);
        const std::uint64_t word = bits[word_of(j)] & (~0ULL << first);
        const std::int64_t start = j - first;
        if (word != 0) {
            const std::int64_t found = start + std::countr_zero(word);
            return found <= most ? std::optional(found) : std::nullopt;
        }
        j = start + word_bits;
    }
    return std::nullopt;
}

void DeviceMeter::device_taken(std::int64_t /*day_us*/, const StreamDevice* device) {
    *this = DeviceMeter{};
    ++change_count_;
    if (device == nullptr) {
        return;
    }
    device_ = *device;
    const std::size_t axes = static_cast<std::size_t>(device->axes());
    axes_.assign(axes, AxisSeen{});
    // Widened to 64 bits because the full 32-bit range would overflow. The desktop's -32768 to
    // 32767 gives 65536 values, hence 1024 words.
    const std::int64_t span =
        std::max<std::int64_t>(1, std::int64_t{device->axis_high} - device->axis_low + 1);
    values_.assign(axes, ValuesSeen{std::vector<std::uint64_t>(
                             static_cast<std::size_t>((span + word_bits - 1) / word_bits), 0)});
    hats_.assign(static_cast<std::size_t>(std::max(0, device->hats)), 0);
    buttons_.assign(static_cast<std::size_t>(device->buttons()), ButtonSeen{});
}

void DeviceMeter::control_changed(const ControlChange& change) {
    // A negative number must go before index turns it into a huge unsigned one.
    if (!device_ || change.number < 0) {
        return;
    }
    const std::size_t n = index(change.number);
    switch (change.kind) {
        case ControlKind::axis:
            if (n >= axes_.size()) {
                return;
            }
            axis_value(change.number, change.value);
            break;
        case ControlKind::hat:
            if (n >= hats_.size()) {
                return;
            }
            hats_[n] = static_cast<std::uint8_t>(change.value & 0x0F);
            break;
        case ControlKind::button: {
            if (n >= buttons_.size()) {
                return;
            }
            ButtonSeen& button = buttons_[n];
            const bool down = change.value != 0;
            // Counts the step from up to down, so a held button that reports a new level adds no
            // press.
            button.presses += down && !button.down ? 1 : 0;
            button.down = down;
            button.level = std::clamp(change.level, 0, full_level);
            break;
        }
    }
    ++change_count_;
    count_update(change.day_us);
}

void DeviceMeter::axis_value(int number, std::int32_t value) {
    // The clamp keeps the bit index below within the words that device_taken allotted.
    value = std::clamp(value, device_->axis_low, device_->axis_high);
    AxisSeen& seen = axes_[index(number)];
    ValuesSeen& values = values_[index(number)];
    seen.value = value;
    const std::int64_t i = std::int64_t{value} - device_->axis_low;
    std::uint64_t& word = values.bits[word_of(i)];
    const std::uint64_t bit = 1ULL << (i % word_bits);
    // A value seen before cannot change the extremes, the step or the distinct count.
    if ((word & bit) != 0) {
        return;
    }
    word |= bit;
    if (seen.distinct == 0) {
        seen.low = value;
        seen.high = value;
    } else {
        seen.low = std::min(seen.low, value);
        seen.high = std::max(seen.high, value);
        // Only a neighbour nearer than the smallest step so far can make it smaller.
        const std::int64_t limit =
            seen.step == 0 ? std::int64_t{device_->axis_high} - device_->axis_low : seen.step - 1;
        std::int64_t step = seen.step;
        // The closest pair in a sorted set is adjacent, so the two neighbours are enough. With 10
        // and 14 seen the step is 4 and the limit 3; a new 12 finds both at distance 2, and the
        // step becomes 2.
        for (const auto& near : {values.below(i, limit), values.above(i, limit)}) {
            if (near) {
                const std::int64_t apart = *near > i ? *near - i : i - *near;
                step = step == 0 ? apart : std::min(step, apart);
            }
        }
        seen.step = static_cast<std::int32_t>(step);
    }
    ++seen.distinct;
}

void DeviceMeter::count_update(std::int64_t day_us) {
    if (day_us == last_update_us_) {
        return;  // another control of the same update
    }
    // The first update has no predecessor (-1) and so no interval. After a rest the gap is left
    // out, but the update still counts and starts the next interval.
    if (last_update_us_ >= 0 && day_us > last_update_us_ &&
        day_us - last_update_us_ <= ReportRate::rest_interval_us) {
        ++intervals_[day_us - last_update_us_];
        ++interval_count_;
    }
    last_update_us_ = day_us;
    ++updates_;
}

ReportRate DeviceMeter::rate() const {
    ReportRate rate;
    rate.updates = updates_;
    rate.intervals = interval_count_;
    if (interval_count_ == 0) {
        return rate;
    }
    // The intervals at a quarter, half and three quarters of the count, in order.
    const std::array<std::int64_t, 3> ranks{(interval_count_ - 1) / 4, (interval_count_ - 1) / 2,
                                            (3 * (interval_count_ - 1)) / 4};
    std::array<std::int64_t, 3> at{};
    std::size_t next = 0;
    std::int64_t passed = 0;
    // The map runs from short to long, so the running count passes the ranks in order. Three
    // intervals of 8000 us and two of 10000 give ranks 1, 2 and 3, which read 8000, 8000 and
    // 10000.
    for (const auto& [length_us, count] : intervals_) {
        passed += count;
        while (next < ranks.size() && ranks[next] < passed) {
            at[next++] = length_us;
        }
    }
    const auto hz = [](std::int64_t us) { return 1e6 / static_cast<double>(us); };
    // Short intervals are high rates, so the lower quartile gives the high figure. count_update
    // stores positive lengths only, so hz never divides by zero.
    rate.high_hz = hz(at[0]);
    rate.hz = hz(at[1]);
    rate.low_hz = hz(at[2]);
    return rate;
}

}  // namespace axisprobe
