// HeadlessDisplay: a display with no window that gives every mode and grid except those a
// scenario refuses, and logs each change of mode or grid.
#pragma once

#include <vector>

#include "machine/display.h"
#include "scenario/scenario.h"

namespace axisprobe::scripted {

class ScriptedDevices;

class HeadlessDisplay final : public Display {
public:
    // log_to, when given, receives "mode text", "mode vga16" and "grid CxR" lines.
    explicit HeadlessDisplay(std::vector<scenario::Refusal> refusals = {},
                             ScriptedDevices* log_to = nullptr)
        : refusals_(std::move(refusals)), log_to_(log_to) {}

    bool can_show_mode(Mode mode) override;
    bool can_show_grid(Mode mode, int columns, int rows) override;
    void changed(const Screen& screen, ScreenChange what) override;

private:
    std::vector<scenario::Refusal> refusals_;
    ScriptedDevices* log_to_;
};

}  // namespace axisprobe::scripted
