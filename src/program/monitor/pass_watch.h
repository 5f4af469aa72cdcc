// PassWatch: told after every monitor pass; the fuzzer and the soak test check the
// monitor's invariants through it.
#pragma once

#include "monitor/monitor_state.h"
#include "monitor/null_settings.h"

namespace axisprobe {

class PassWatch {
public:
    virtual void after_pass(const MonitorState& state, const NullSettings& nulls) = 0;

protected:
    ~PassWatch() = default;
};

}  // namespace axisprobe
