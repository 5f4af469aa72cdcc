// The static monitor screen: the plot axes, the bar graphs, captions and the legend.
#include "monitor/layout.h"

#include <string_view>

#include "app/blank_rows.h"

namespace axisprobe {

namespace {

// Text written at a row and column, the line ended afterwards.
template <class Out>
void write_at(Out& out, int row, int column, std::string_view text) {
    out.locate(row, column);
    out.print_text(text, true);
}

// The fire-button, rate and command labels, always in this order: the help line of
// row 42 is written last, after the two null lines below it.
template <class Out>
void write_lower_labels(Out& out) {
    out.set_color(9);
    write_at(out, 28, 6, "Fire Button A :");
    write_at(out, 30, 6, "Fire Button B :");
    out.set_color(14);
    write_at(out, 35, 5, "Sample Rate Hz :");
    out.set_color(9);
    write_at(out, 38, 5, "QUIT                F1");
    out.set_color(15);
    write_at(out, 40, 5, "CALIBRATE NULL      F2");

    out.set_color(12);
    out.locate(44, 5);
    out.print_text("SET Y NULL          ", false);
    out.print_text("\x18", false);
    out.print_text(" ", false);
    out.print_text("\x19", true);

    out.set_color(11);
    out.locate(46, 5);
    out.print_text("SET X NULL          ", false);
    out.print_text("\x1b", false);
    out.print_text(" ", false);
    out.print_text("\x1a", true);

    out.set_color(10);
    write_at(out, 42, 5, "HELP                F3");
}

// One bar graph: the line and its 13 ticks in the current text colour.
void draw_bar(Screen& screen, int y) {
    screen.draw_line(30, y, 158, y);
    for (int x = 34; x <= 154; x += 10) {
        screen.draw_line(x, y - 3, x, y + 3);
    }
}

// One axis's block of the upper panel: caption, measured-value label, null label with
// "128", the bar graph and the scale numerals above the other axis's bar.
struct AxisLabels {
    int colour;
    int caption_row;
    const char* caption;
    int null_row;
    const char* null_label;
    int bar_y;
    // Drawn in the pen colour of this axis's bar, above the other bar.
    const char* scale[3];
};

constexpr AxisLabels y_axis_labels{
    12, 6, "Y AXIS", 10, "Null Set Value : ", 95,
    {"BM 30,168;U6;R3;D6;L3",
     "BM 90,168;U6; BM 96,168;L3;U3;R3;U3;L3;BM 99,168;R3;U6;L3;D3;R3;L3;D3",
     "BM 150,168;L3;U3;R3;U3;L3;BM 153,168;R3;U3;L3;U3;R3;BM 159,168;R3;U3;L3;D3;U6;R3"}};
constexpr AxisLabels x_axis_labels{
    11, 16, "X AXIS", 20, "Null Set value : ", 175,
    {"BM 30,88;U6;R3;D6;L3",
     "BM 90,88;U6; BM 96,88;L3;U3;R3;U3;L3;BM 99,88;R3;U6;L3;D3;R3;L3;D3",
     "BM 150,88;L3;U3;R3;U3;L3;BM 153,88;R3;U3;L3;U3;R3;BM 159,88;R3;U3;L3;D3;U6;R3"}};

void draw_axis_labels(Screen& screen, const AxisLabels& axis) {
    screen.set_color(axis.colour);
    write_at(screen, axis.caption_row, 10, axis.caption);
    screen.set_color(15);
    write_at(screen, axis.caption_row + 2, 5, "Measured Value :");
    screen.locate(axis.null_row, 5);
    screen.print_text(axis.null_label, false);
    screen.set_color(axis.colour);
    screen.print_text("128", true);
    draw_bar(screen, axis.bar_y);
    // The scale numerals carry no colour of their own: they take the pen colour of the
    // bar just drawn, so the Y bar's colour labels the X bar's scale and the reverse.
    for (const char* numeral : axis.scale) {
        screen.draw_path(numeral);
    }
}

}  // namespace

void draw_plot_axes(Screen& screen) {
    screen.set_color(14);
    screen.draw_line(420, 10, 420, 390);
    screen.draw_line(237, 200, 607, 200);
    for (int y = 20; y <= 380; y += 30) {
        screen.draw_line(416, y, 424, y);
    }
    for (int y = 20; y <= 374; y += 6) {
        screen.draw_line(418, y, 422, y);
    }
    for (int x = 240; x <= 600; x += 30) {
        screen.draw_line(x, 196, x, 204);
    }
    for (int x = 240; x <= 594; x += 6) {
        screen.draw_line(x, 198, x, 202);
    }
}

void draw_monitor_labels(Screen& screen) {
    draw_axis_labels(screen, y_axis_labels);
    draw_axis_labels(screen, x_axis_labels);

    screen.set_color(12);
    write_at(screen, 2, 52, "Y");
    screen.set_color(11);
    write_at(screen, 26, 29, "X");

    write_lower_labels(screen);
}

void redraw_lower_labels(StepScreen& out) {
    out.set_text_window(1, 60);
    blank_rows(out, 38, 54, 1, 47);  // columns 1 to 47, x 0 to 375
    write_lower_labels(out);
}

}  // namespace axisprobe
