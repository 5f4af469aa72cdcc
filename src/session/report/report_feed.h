// ReportFeed: a session report fed by a device stream, the live and the replayed alike.
#pragma once

#include <cstdint>
#include <optional>

#include "machine/devices.h"
#include "report/session_report.h"

namespace axisprobe::report {

// Watches a device stream and gathers its axis reads and button changes into a session
// report; the session starts at start_us on the stream's time line.
class ReportFeed final : public DeviceWatcher {
public:
    explicit ReportFeed(std::int64_t start_us = 0) : report_(start_us) {}

    void axis_answered(std::int64_t t_us, int axis, std::optional<std::int16_t> count) override {
        report_.axis_read(t_us, axis, count);
    }
    void button_set(std::int64_t t_us, int button, bool down) override {
        report_.button(t_us, button, down);
    }

    // The figures of the session ending at end_us.
    Figures figures(std::int64_t end_us) const { return report_.figures(end_us); }

private:
    SessionReport report_;
};

}  // namespace axisprobe::report
