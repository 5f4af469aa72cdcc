// The retry point of a program step, and Screen output in which every call is one step.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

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

// Runs one step; after a recovered fault the whole step runs again. A try block costs
// nothing until something throws, so this is free on the monitor's hot path.
template <class Step>
decltype(auto) run_step(FaultSink& sink, Step&& step) {
    for (;;) {
        try {
            return step();
        } catch (const Fault& fault) {
            sink.fault(fault);
        }
    }
}

// The Screen calls of the main flow, each one a step of its own. Operations that are
// retried as a whole (the axes, the labels, the fire buttons, one axis's side arrows)
// use the Screen directly inside a single run_step.
class StepScreen {
public:
    StepScreen(Screen& screen, FaultSink& sink) : screen_(screen), sink_(sink) {}

    Screen& screen() const { return screen_; }
    FaultSink& sink() const { return sink_; }

    void set_mode(Mode mode) {
        run_step(sink_, [&] { screen_.set_mode(mode); });
    }
    void set_width(std::optional<int> columns, std::optional<int> rows) {
        run_step(sink_, [&] { screen_.set_width(columns, rows); });
    }
    void set_text_window(int top, int bottom) {
        run_step(sink_, [&] { screen_.set_text_window(top, bottom); });
    }
    void clear() {
        run_step(sink_, [&] { screen_.clear(); });
    }
    void locate(std::optional<int> row, std::optional<int> column) {
        run_step(sink_, [&] { screen_.locate(row, column); });
    }
    void set_color(int colour) {
        run_step(sink_, [&] { screen_.set_color(colour); });
    }
    void print_text(std::string_view s, bool end_line) {
        run_step(sink_, [&] { screen_.print_text(s, end_line); });
    }
    void print_number(std::int16_t n, bool end_line) {
        run_step(sink_, [&] { screen_.print_number(n, end_line); });
    }
    void print_using(std::string_view picture, double value, bool end_line) {
        run_step(sink_, [&] { screen_.print_using(picture, value, end_line); });
    }
    void draw_line(int x1, int y1, int x2, int y2, std::optional<int> colour = std::nullopt) {
        run_step(sink_, [&] { screen_.draw_line(x1, y1, x2, y2, colour); });
    }
    void draw_path(std::string_view s) {
        run_step(sink_, [&] { screen_.draw_path(s); });
    }
    Image capture(int x1, int y1, int x2, int y2) {
        return run_step(sink_, [&] { return screen_.capture(x1, y1, x2, y2); });
    }
    void put_xor(int x, int y, const Image& image) {
        run_step(sink_, [&] { screen_.put_xor(x, y, image); });
    }

private:
    Screen& screen_;
    FaultSink& sink_;
};

}  // namespace axisprobe
