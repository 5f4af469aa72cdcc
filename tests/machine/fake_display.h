// A Display for the platform tests: accepts everything unless told to refuse a mode or
// a grid, and records what it was told.
#pragma once

#include <optional>
#include <vector>

#include "machine/display.h"

namespace axisprobe::testing {

struct FakeDisplay : Display {
    std::optional<Mode> refused_mode;
    std::optional<Mode> refused_grid_mode;
    int refused_columns = 0;
    int refused_rows = 0;
    std::vector<ScreenChange> changes;

    bool can_show_mode(Mode mode) override { return refused_mode != mode; }
    bool can_show_grid(Mode mode, int columns, int rows) override {
        return !(refused_grid_mode == mode && columns == refused_columns && rows == refused_rows);
    }
    void changed(const Screen&, ScreenChange what) override { changes.push_back(what); }
};

}  // namespace axisprobe::testing
