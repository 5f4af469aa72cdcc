// The help pager: one topic in the lower left panel, fifteen lines at a time, scrolled with
// the up and down cursor keys.
#pragma once

#include <array>
#include <string>

#include "help/help_topics.h"
#include "machine/devices.h"
#include "machine/screen.h"

namespace axisprobe {

// The viewer's line table: line 0 the title, 1 to last_line the rest of a topic. Lines
// above the current topic's last line keep what an earlier topic left there.
inline constexpr int help_line_count = 81;
using HelpLines = std::array<std::string, help_line_count>;

inline constexpr int page_lines = 15;

// Copies lines 0 to the topic's last line into the table; nothing above it is touched.
void fill_help_lines(HelpLines& help_lines, const HelpTopic& topic);

// Lines top_line to top_line + 14 on rows 40 to 54, from column 1.
void show_page(Screen& screen, const HelpLines& help_lines, int top_line);

// Opens the topic already in help_lines and scrolls it until Esc; returns with the text
// window still on rows 40 to 55.
void run_help_pager(Screen& screen, Devices& devices, const HelpLines& help_lines, int last_line);

}  // namespace axisprobe
