// The program's retry point and the screen as its steps draw on it: one output call as a
// step of its own, or an operation run as one step, with the Screen when it draws.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "machine/faults.h"
#include "machine/image.h"
#include "machine/screen.h"

namespace axisprobe {

// Where a fault raised inside a step goes. fault() either ends the program (throws) or
// recovers and returns, and the step that faulted then runs again from its start.
class FaultSink {
public:
    virtual void fault(const Fault& fault) = 0;

protected:
    ~FaultSink() = default;
};

// The screen of the main flow, and the program's one retry point. It keeps the Screen to
// itself: the program draws either through one of the output calls below, each a step of
// its own, or inside step(), whose function is handed the Screen for the length of that
// step (the axes, the labels, one axis's side arrows, the fire buttons, the calibration and
// the help viewer). A step that draws nothing (a device call, a computation) is a function
// of no arguments. Either kind runs again from its start after a recovered fault.
class StepScreen {
public:
    StepScreen(Screen& screen, FaultSink& sink) : screen_(screen), sink_(sink) {}

    // A try block costs nothing until something throws, so this is free on the monitor's
    // hot path.
    template <class Step>
    decltype(auto) step(Step&& run) {
        for (;;) {
            try {
                if constexpr (std::is_invocable_v<Step&, Screen&>) {
                    return run(screen_);
                } else {
                    return run();
                }
            } catch (const Fault& fault) {
                sink_.fault(fault);
            }
        }
    }

    void set_mode(Mode mode) {
        step([&](Screen& s) { s.set_mode(mode); });
    }
    void set_width(std::optional<int> columns, std::optional<int> rows) {
        step([&](Screen& s) { s.set_width(columns, rows); });
    }
    void set_text_window(int top, int bottom) {
        step([&](Screen& s) { s.set_text_window(top, bottom); });
    }
    void clear() {
        step([](Screen& s) { s.clear(); });
    }
    void locate(std::optional<int> row, std::optional<int> column) {
        step([&](Screen& s) { s.locate(row, column); });
    }
    void set_color(int colour) {
        step([&](Screen& s) { s.set_color(colour); });
    }
    void print_text(std::string_view text, bool end_line) {
        step([&](Screen& s) { s.print_text(text, end_line); });
    }
    void print_number(std::int16_t n, bool end_line) {
        step([&](Screen& s) { s.print_number(n, end_line); });
    }
    void print_using(std::string_view picture, double value, bool end_line) {
        step([&](Screen& s) { s.print_using(picture, value, end_line); });
    }
    void draw_line(int x1, int y1, int x2, int y2, std::optional<int> colour = std::nullopt) {
        step([&](Screen& s) { s.draw_line(x1, y1, x2, y2, colour); });
    }
    void draw_path(std::string_view path) {
        step([&](Screen& s) { s.draw_path(path); });
    }
    Image capture(int x1, int y1, int x2, int y2) {
        return step([&](Screen& s) { return s.capture(x1, y1, x2, y2); });
    }
    void put_xor(int x, int y, const Image& image) {
        step([&](Screen& s) { s.put_xor(x, y, image); });
    }

private:
    Screen& screen_;
    FaultSink& sink_;
};

}  // namespace axisprobe
