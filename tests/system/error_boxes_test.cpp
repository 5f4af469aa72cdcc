// Standard error shown in boxes: what is written to std::cerr as the program writes it,
// and the boxes a fake shows: one box at the end for what came outside a session, each
// message at once while a session goes on, std::cerr given back.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "system/error_boxes.h"

namespace axisprobe::system {
namespace {

struct Box {
    std::string text;
    BoxKind kind;
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << (box.kind == BoxKind::waits ? "waits: " : "goes on: ") << box.text;
}

TEST(ErrorBoxes, ARefusalBeforeTheWindowIsOneBoxTheProgramWaitsFor) {
    std::vector<Box> boxes;
    {
        const ErrorBoxes shown([&](const std::string& text, BoxKind kind) {
            boxes.push_back({text, kind});
        });
        // As the program writes it: std::cerr flushes after each insertion.
        std::cerr << "axisprobe: "
                  << "unknown option '--bogus'"
                  << "\n"
                  << "usage: axisprobe [options]\n"
                  << "Try 'axisprobe --help' for more.\n";
        EXPECT_TRUE(boxes.empty()) << "shown before the program ends";
    }
    EXPECT_EQ(boxes, (std::vector<Box>{{"axisprobe: unknown option '--bogus'\nusage: axisprobe "
                                        "[options]\nTry 'axisprobe --help' for more.\n",
                                        BoxKind::waits}}));
}

TEST(ErrorBoxes, DuringASessionEachMessageShowsOnceItsLineIsWholeAndTheEndWaits) {
    std::vector<Box> boxes;
    std::ostringstream elsewhere;
    std::streambuf* const before = std::cerr.rdbuf(elsewhere.rdbuf());
    {
        const ErrorBoxes shown([&](const std::string& text, BoxKind kind) {
            boxes.push_back({text, kind});
        });
        ErrorBoxes::session_begins();
        std::cerr << "axisprobe: "
                  << "x.scn: the recording stopped at 8.5 s: access is denied";
        EXPECT_TRUE(boxes.empty()) << "a line shown before its end";
        std::cerr << "\n" << std::flush;
        std::cerr << "axisprobe: no joystick present fits the options\n  0: \"Pad\": no dpup\n";
        ErrorBoxes::session_ends();
        std::cerr << "axisprobe: x.scn: the recording is incomplete: access is denied\n";
    }
    EXPECT_EQ(boxes,
              (std::vector<Box>{
                  {"axisprobe: x.scn: the recording stopped at 8.5 s: access is denied\n",
                   BoxKind::goes_on},
                  {"axisprobe: no joystick present fits the options\n  0: \"Pad\": no dpup\n",
                   BoxKind::goes_on},
                  {"axisprobe: x.scn: the recording is incomplete: access is denied\n",
                   BoxKind::waits}}));
    // std::cerr has its own stream back, which saw none of it.
    std::cerr << "after";
    EXPECT_EQ(elsewhere.str(), "after");
    std::cerr.rdbuf(before);
}

TEST(ErrorBoxes, NothingSaidNoBox) {
    std::vector<Box> boxes;
    {
        const ErrorBoxes shown([&](const std::string& text, BoxKind kind) {
            boxes.push_back({text, kind});
        });
        ErrorBoxes::session_begins();
        ErrorBoxes::session_ends();
    }
    EXPECT_TRUE(boxes.empty());
    // Without a living collector the window's calls do nothing.
    ErrorBoxes::session_begins();
    ErrorBoxes::session_ends();
}

}  // namespace
}  // namespace axisprobe::system
