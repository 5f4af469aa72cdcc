// A run's report: what the scripted devices see, fed to a session report as it happens.
#pragma once

#include <cstdint>
#include <optional>

#include "report/session_report.h"
#include "scripted/scripted_devices.h"

namespace axisprobe::harness {

// Given to a run as RunHooks::input; the session starts at the run's virtual time 0.
class ReportFeed final : public InputListener {
public:
    void axis_read(std::int64_t t_us, int axis, std::optional<std::int16_t> count) override {
        report_.axis_read(t_us, axis, count);
    }
    void button_changed(std::int64_t t_us, int button, bool down) override {
        report_.button(t_us, button, down);
    }
    // The figures of the run that ended at end_us (RunResult::end_time_us).
    report::Figures figures(std::int64_t end_us) const { return report_.figures(end_us); }

private:
    report::SessionReport report_;
};

}  // namespace axisprobe::harness
