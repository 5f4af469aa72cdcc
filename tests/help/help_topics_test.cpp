// The topic table and each topic's line layout: where the blank lines fall, which lines
// are indented and how, so that paragraphs, list items and entries keep their shape.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "help/help_topics.h"

namespace axisprobe {
namespace {

const std::string blank(help_line_width, ' ');

TEST(HelpTopics, KeysMenuLinesTitlesAndFirstBodyLines) {
    const struct {
        KeyString key;
        std::string_view label;
        int row;
        int colour;
        int last_line;
        std::string_view title;
        std::string_view first_body_line;
    } expected[] = {
        {keys::f1, "F1 INTRODUCTION", 40, 11, 24, "               INTRODUCTION                   ",
         "As most of us are aware, game software using  "},
        {keys::f2, "F2 THEORY OF OPERATION", 42, 12, 26,
         "      GAME PORT THEORY OF OPERATION           ",
         "The game port uses a simple Analog to Digital "},
        {keys::f3, "F3 CALIBRATION AND OPERATION", 44, 13, 24,
         "      CALIBRATION AND OPERATION               ",
         "This utility renders a 640 x 480 graphic      "},
        {keys::f4, "F4 PROBLEMS AND SOLUTIONS", 46, 14, 70,
         "      PROBLEMS AND SOLUTIONS                  ",
         "If the Pointers do not locate towards the X/Y "},
        {keys::f5, "F5 FUNCTIONS AND INDICATIONS", 48, 15, 43,
         "         FUNCTION AND INDICATIONS             ",
         "- X AND Y AXIS INDICATORS - Shows the absolute"},
    };
    ASSERT_EQ(help_topics.size(), std::size(expected));
    for (std::size_t i = 0; i < help_topics.size(); ++i) {
        const HelpTopic& t = help_topics[i];
        SCOPED_TRACE(std::string(expected[i].label));
        EXPECT_EQ(t.key, expected[i].key);
        EXPECT_EQ(t.menu_label, expected[i].label);
        EXPECT_EQ(t.menu_row, expected[i].row);
        EXPECT_EQ(t.menu_colour, expected[i].colour);
        EXPECT_EQ(t.last_line(), expected[i].last_line);
        EXPECT_EQ(t.lines[0], expected[i].title);
        EXPECT_EQ(t.lines[2], expected[i].first_body_line);
    }
}

// Blank lines exactly where each topic's layout puts them, text on every other line.
TEST(HelpTopics, BlankLinesSeparateTheParagraphs) {
    const std::set<int> blanks[] = {
        {1, 10, 24},
        {1, 26},
        {1, 13, 24},
        {1, 12, 25, 39, 43, 49, 52, 53, 57, 58, 62, 69, 70},
        {1, 5, 12, 16, 31, 43},
    };
    for (std::size_t i = 0; i < help_topics.size(); ++i) {
        const HelpTopic& t = help_topics[i];
        for (int n = 0; n <= t.last_line(); ++n) {
            EXPECT_EQ(t.lines[static_cast<std::size_t>(n)] == blank, blanks[i].contains(n))
                << t.menu_label << " line " << n << ": \"" << t.lines[static_cast<std::size_t>(n)]
                << "\"";
        }
    }
}

// How a line starts: the indent before its first character.
std::size_t indent(std::string_view line) { return line.find_first_not_of(' '); }

TEST(HelpTopics, ParagraphIndentsListItemsAndEntries) {
    const HelpTopic& f3 = help_topics[2];
    const HelpTopic& f4 = help_topics[3];
    const HelpTopic& f5 = help_topics[4];
    auto line = [](const HelpTopic& t, int n) { return t.lines[static_cast<std::size_t>(n)]; };

    // Paragraphs: flush left, or with a first line indented by one space.
    for (int n : {2, 3, 12, 15, 23}) {
        EXPECT_EQ(indent(line(f3, n)), 0U) << "F3 line " << n;
    }
    EXPECT_EQ(indent(line(f3, 14)), 1U);
    for (int n : {13, 40, 63}) {
        EXPECT_EQ(indent(line(f4, n)), 1U) << "F4 line " << n;
        EXPECT_EQ(indent(line(f4, n + 1)), 0U) << "F4 line " << n + 1;
    }

    // F4's list: "N.  " then further lines indented by four.
    const struct {
        int first;
        int last;
    } items[] = {{44, 48}, {50, 51}, {54, 56}, {59, 61}};
    for (std::size_t k = 0; k < std::size(items); ++k) {
        const std::string number = std::to_string(k + 1) + ".  ";
        EXPECT_EQ(line(f4, items[k].first).substr(0, 4), number);
        EXPECT_NE(line(f4, items[k].first)[4], ' ');
        for (int n = items[k].first + 1; n <= items[k].last; ++n) {
            EXPECT_EQ(indent(line(f4, n)), 4U) << "F4 line " << n;
        }
    }

    // F5's entries: "- NAME - " then further lines indented by two; the sample-rate
    // paragraph starts with three spaces and stands twice.
    const struct {
        int first;
        int last;
        std::string_view name;
    } entries[] = {{2, 4, "X AND Y AXIS INDICATORS"},
                   {6, 11, "X AND Y NULL SET VALUE"},
                   {13, 15, "X and Y Null SET BAR GRAPH DISPLAY"},
                   {17, 24, "SAMPLE RATE"},
                   {32, 36, "FIRE BUTTONS A and B"}};
    for (const auto& e : entries) {
        EXPECT_EQ(line(f5, e.first).substr(0, e.name.size() + 5),
                  "- " + std::string(e.name) + " - ");
        for (int n = e.first + 1; n <= e.last; ++n) {
            EXPECT_EQ(indent(line(f5, n)), 2U) << "F5 line " << n;
        }
    }
    EXPECT_EQ(indent(line(f5, 25)), 3U);
    for (int n = 25; n <= 30; ++n) {
        EXPECT_EQ(line(f5, n), line(f5, n + 12)) << "F5 line " << n;
    }
}

}  // namespace
}  // namespace axisprobe
