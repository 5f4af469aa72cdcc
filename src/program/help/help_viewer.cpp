// The help viewer that F3 runs from the monitor: the topic menu, the answer to a wrong
// choice, and the pager for the chosen topic.
#include "help/help_viewer.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "help/help_pager.h"
#include "help/help_topics.h"
#include "machine/device_model.h"
#include "monitor/lower_panel.h"
#include "screen/blank_rows.h"
#include "screen/key_wait.h"

namespace axisprobe {

namespace {

constexpr int message_row = 52;
constexpr int message_column = 10;
constexpr std::string_view wrong_choice_message = "CHOICE MUST BE F1, F2, F3, F4, F5 OR ESCAPE";

void show_menu(Screen& screen) {
    screen.set_text_window(1, 60);
    blank_rows(screen, help_menu_block);
    screen.locate(38, 13);
    screen.set_color(10);
    screen.print_text("HELP OPTIONS", true);
    for (const HelpTopic& topic : help_topics) {
        screen.locate(topic.menu_row, 10);
        screen.set_color(topic.menu_colour);
        screen.print_text(topic.menu_label, true);
    }
}

const HelpTopic* topic_for(const KeyString& key) {
    for (const HelpTopic& topic : help_topics) {
        if (topic.key == key) {
            return &topic;
        }
    }
    return nullptr;
}

// One second of the time-of-day clock, counted in its whole hundredths so that the
// comparison is exact; a pause begun just before midnight still ends after a second.
void pause_one_second(Devices& devices) {
    const float start = devices.seconds_since_midnight();
    while (std::lround(seconds_between_readings(start, devices.seconds_since_midnight()) * 100.0) <
           100) {
    }
}

// Keys pressed meanwhile stay queued and are answered one by one afterwards.
void answer_wrong_choice(Screen& screen, Devices& devices) {
    screen.set_color(12);
    devices.beep();
    screen.locate(message_row, message_column);
    screen.print_text(wrong_choice_message, true);
    pause_one_second(devices);
    screen.locate(message_row, message_column);
    screen.print_text(std::string(wrong_choice_message.size(), ' '), true);
}

}  // namespace

void run_help_viewer(Screen& screen, Devices& devices) {
    // Created empty on every entry; a topic overwrites only its own lines.
    HelpLines help_lines;
    show_menu(screen);
    for (;;) {
        const KeyString key = wait_for_key(devices);
        if (const HelpTopic* topic = topic_for(key)) {
            fill_help_lines(help_lines, *topic);
            run_help_pager(screen, devices, help_lines, topic->last_line());
            show_menu(screen);
        } else if (key == keys::esc) {
            return;
        } else {
            answer_wrong_choice(screen, devices);
        }
    }
}

}  // namespace axisprobe
