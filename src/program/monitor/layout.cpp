// The static monitor screen: the plot axes, the bar graphs, captions and the legend.
#include "monitor/layout.h"

#include <string_view>

#include "screen/blank_rows.h"
#include "monitor/axes.h"
#include "monitor/lower_panel.h"

namespace axisprobe {

namespace {

// Text written at a row and column, the line ended afterwards.
template <class Out>
void write_at(Out& out, int row, int column, std::string_view text) {
    out.locate(row, column);
    out.print_text(text, true);
}

// The fire-button and rate labels, then the command legend.
template <class Out>
void write_lower_labels(Out& out) {
    for (const PanelReadout& label : {fire_buttons[0], fire_buttons[1], sample_rate}) {
        out.set_color(label.colour);
        write_at(out, label.row, label.label_column, label.label);
    }
    for (const LegendLine& line : legend) {
        out.set_color(line.colour);
        write_at(out, line.row, legend_column, line.text);
    }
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
void draw_axis_labels(Screen& screen, const MonitorAxis& axis) {
    screen.set_color(axis.colour);
    write_at(screen, axis.caption_row, caption_column, axis.caption);
    screen.set_color(15);
    write_at(screen, axis.count_row, label_column, "Measured Value :");
    screen.locate(axis.null_row, label_column);
    screen.print_text(axis.null_label, false);
    screen.set_color(axis.colour);
    screen.print_text("128", true);
    draw_bar(screen, axis.bar_y);
    // The scale numerals carry no colour of their own: they take the pen colour of the
    // bar just drawn, so the Y bar's colour labels the X bar's scale and the reverse.
    for (const std::string_view numeral : axis.scale) {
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
    draw_axis_labels(screen, y_axis);
    draw_axis_labels(screen, x_axis);
    for (const MonitorAxis* axis : {&y_axis, &x_axis}) {
        screen.set_color(axis->colour);
        write_at(screen, axis->letter_row, axis->letter_column, axis->letter);
    }

    write_lower_labels(screen);
}

void redraw_lower_labels(StepScreen& out) {
    out.set_text_window(1, 60);
    blank_rows(out, panel_below_rate);
    write_lower_labels(out);
}

}  // namespace axisprobe
