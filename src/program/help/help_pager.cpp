// The help pager: opens a topic under its title, keeps top_line within the topic and redraws
// the page for each accepted scroll key.
#include "help/help_pager.h"

#include <algorithm>

#include "screen/blank_rows.h"
#include "screen/key_wait.h"
#include "monitor/lower_panel.h"

namespace axisprobe {

namespace {

constexpr int title_row = 38;
constexpr int first_page_row = 40;
constexpr int window_bottom_row = 55;
constexpr int prompt_row = 56;

void open_topic(Screen& screen, const HelpLines& help_lines) {
    blank_rows(screen, panel_below_rate);
    // Codes 24 and 25 are the up and down arrows of the display's character set.
    screen.set_color(11);
    screen.locate(prompt_row, 10);
    screen.print_text("Use the \x18 \x19 Keys to Scroll", true);
    screen.set_color(12);
    screen.locate(title_row, 1);
    screen.print_text(help_lines[0], true);
    // The page ends with the cursor on row 55, inside the window, so it never scrolls.
    screen.set_text_window(first_page_row, window_bottom_row);
    screen.set_color(14);
}

}  // namespace

void fill_help_lines(HelpLines& help_lines, const HelpTopic& topic) {
    std::copy(topic.lines.begin(), topic.lines.end(), help_lines.begin());
}

void show_page(Screen& screen, const HelpLines& help_lines, int top_line) {
    screen.locate(first_page_row, 1);
    for (int k = 0; k < page_lines; ++k) {
        screen.print_text(help_lines[static_cast<std::size_t>(top_line + k)], true);
    }
}

void run_help_pager(Screen& screen, Devices& devices, const HelpLines& help_lines, int last_line) {
    // The last line of a topic is blank and never shown, so the bottom stop is one short.
    const int last_top_line = last_line - page_lines;
    int top_line = 1;
    open_topic(screen, help_lines);
    show_page(screen, help_lines, top_line);
    for (;;) {
        const KeyString key = wait_for_key(devices);
        if (key == keys::up) {
            --top_line;
            if (top_line < 1) {
                top_line = 1;
            } else {
                show_page(screen, help_lines, top_line);
            }
        } else if (key == keys::down) {
            ++top_line;
            if (top_line > last_top_line) {
                top_line = last_top_line;
            } else {
                show_page(screen, help_lines, top_line);
            }
        } else if (key == keys::esc) {
            return;
        }
    }
}

}  // namespace axisprobe
