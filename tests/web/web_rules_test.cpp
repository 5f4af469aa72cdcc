// The web host's rules: browser key events to KeyStrings and the keys kept from the
// browser, the paced clock, and the canvas picture's redrawn regions and colours (the pad
// rules are in pad_rules_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "machine/key_names.h"
#include "machine/screen.h"
#include "web/canvas_picture.h"
#include "web/key_map.h"
#include "web/paced_clock.h"

namespace axisprobe::web {
namespace {

struct KeyCase {
    KeyEvent event;
    std::optional<KeyString> key;
};

TEST(WebKeys, EventsBecomeTheLiveHostsKeyStrings) {
    const KeyCase cases[] = {
        {{"F1", "F1"}, keys::f1},
        {{"F5", "F5"}, keys::f5},
        {{"F12", "F12"}, keys::f12},
        {{"ArrowUp", "ArrowUp"}, keys::up},
        {{"PageDown", "PageDown"}, keys::page_down},
        {{"Delete", "Delete"}, keys::del},
        {{"Escape", "Escape"}, keys::esc},
        {{"Enter", "Enter"}, keys::enter},
        {{"NumpadEnter", "Enter"}, keys::enter},
        {{"Backspace", "Backspace"}, keys::backspace},
        {{"Tab", "Tab"}, keys::tab},
        // The keypad: navigation with Num Lock off, digits with it on.
        {{"Numpad8", "ArrowUp"}, keys::up},
        {{"Numpad0", "Insert"}, keys::insert},
        {{"Numpad8", "8"}, KeyString::character('8')},
        // Printable keys by what they type, so the layout counts.
        {{"KeyA", "a"}, KeyString::character('a')},
        {{"KeyQ", "A"}, KeyString::character('A')},
        {{"Space", " "}, keys::space},
        {{"Digit2", "\xC3\xA9"}, KeyString::character('\x82')},  // é
        {{"KeyQ", "@", true, true}, KeyString::character('@')},  // AltGr is Control + Alt
        {{"Digit5", "\xE2\x82\xAC"}, std::nullopt},              // € is not in the code page
        {{"KeyE", "\xF0\x9F\x98\x80"}, std::nullopt},            // nor an emoji
        // Keys the PC did not report, and the browser's shortcuts.
        {{"ShiftLeft", "Shift"}, std::nullopt},
        {{"Quote", "Dead"}, std::nullopt},
        {{"KeyR", "r", true}, std::nullopt},
        {{"F1", "F1", false, false, true}, std::nullopt},
        {{"Tab", "Tab", true}, std::nullopt},
        // Alt with a key is the browser's (Back, Forward, its menus).
        {{"ArrowLeft", "ArrowLeft", false, true}, std::nullopt},
        {{"KeyF", "f", false, true}, std::nullopt},
        {{"F4", "F4", false, true}, std::nullopt},
        {{"", ""}, std::nullopt},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(key_for_event(c.event), c.key) << c.event.code << " / " << c.event.key;
    }
}

TEST(WebKeys, EveryKeypadRowAndEditingKeyGivesThePcsCode) {
    // The PC's codes written out: after NUL for the cursor block and its keypad twin.
    struct Row {
        const char* code;
        const char* key;  // what the browser calls the key with Num Lock off
        std::uint8_t extended;
        const char* digit;  // what it types with Num Lock on
    };
    const Row keypad[] = {
        {"Numpad7", "Home", 71, "7"},       {"Numpad8", "ArrowUp", 72, "8"},
        {"Numpad9", "PageUp", 73, "9"},     {"Numpad4", "ArrowLeft", 75, "4"},
        {"Numpad6", "ArrowRight", 77, "6"}, {"Numpad1", "End", 79, "1"},
        {"Numpad2", "ArrowDown", 80, "2"},  {"Numpad3", "PageDown", 81, "3"},
        {"Numpad0", "Insert", 82, "0"},     {"NumpadDecimal", "Delete", 83, "."},
    };
    for (const Row& row : keypad) {
        EXPECT_EQ(key_for_event({row.code, row.key}), KeyString::extended(row.extended))
            << row.code;
        EXPECT_EQ(key_for_event({row.code, row.digit}), KeyString::character(row.digit[0]))
            << row.code << " with Num Lock on";
    }
    EXPECT_EQ(key_for_event({"Numpad5", "Clear"}), std::nullopt);
    const std::pair<KeyEvent, KeyString> editing[] = {
        {{"Insert", "Insert"}, KeyString::extended(82)},
        {{"Delete", "Delete"}, KeyString::extended(83)},
        {{"Home", "Home"}, KeyString::extended(71)},
        {{"End", "End"}, KeyString::extended(79)},
        {{"PageUp", "PageUp"}, KeyString::extended(73)},
        {{"PageDown", "PageDown"}, KeyString::extended(81)},
        {{"Backspace", "Backspace"}, KeyString::character(8)},
        {{"Tab", "Tab"}, KeyString::character(9)},
        {{"Enter", "Enter"}, KeyString::character(13)},
        {{"NumpadEnter", "Enter"}, KeyString::character(13)},
        {{"Escape", "Escape"}, KeyString::character(27)},
    };
    for (const auto& [event, key] : editing) {
        EXPECT_EQ(key_for_event(event), key) << event.code;
    }
}

TEST(WebKeys, OnlyTheKeysTheProgramActsOnAreKeptFromTheBrowser) {
    for (const KeyString key : {keys::f1, keys::f2, keys::f3, keys::f4, keys::f5, keys::up,
                                keys::down, keys::left, keys::right, keys::esc, keys::enter}) {
        EXPECT_TRUE(kept_from_browser(key)) << key_name(key).value_or("?");
    }
    // Tab moves on through the page, F11 is full screen, Home and Space scroll.
    for (const KeyString key :
         {keys::tab, keys::f6, keys::f10, keys::f11, keys::f12, keys::home, keys::page_down,
          keys::backspace, keys::space, KeyString::character('/'), KeyString::character('q')}) {
        EXPECT_FALSE(kept_from_browser(key)) << key_name(key).value_or("?");
    }
}

TEST(WebClock, WaitsRunAheadUntilAFrameIsDueThenTheSleepPaysThemBack) {
    constexpr std::int64_t frame = PacedClock::max_lead_us;
    PacedClock clock(5'000'000);
    EXPECT_EQ(clock.now_us(5'000'000), 0);
    EXPECT_EQ(clock.now_us(5'000'300), 300);  // real time counts as it passes
    clock.wait_until(5'000'300, 1'812);       // one port reading
    EXPECT_EQ(clock.now_us(5'000'300), 1'812);
    EXPECT_EQ(clock.sleep_due_ms(), 0);
    clock.wait_until(5'000'300, 1'000);  // a deadline already past waits nothing
    EXPECT_EQ(clock.lead_us(), 1'512);
    clock.wait_until(5'000'400, 400 + frame);
    EXPECT_EQ(clock.lead_us(), frame);
    EXPECT_EQ(clock.sleep_due_ms(), 0);
    clock.wait_until(5'000'400, 400 + frame + 1'300);
    EXPECT_EQ(clock.sleep_due_ms(), (frame + 1'300) / 1000);
    // The sleep overran by 1.2 ms: the clock stood still and is now behind real time,
    // and the next waits run unslept until they have caught up.
    clock.slept(5'000'400, 5'000'400 + frame + 1'300 + 1'200);
    EXPECT_EQ(clock.now_us(5'000'400 + frame + 2'500), 400 + frame + 1'300);
    EXPECT_EQ(clock.lead_us(), -1'200);
    clock.wait_until(5'000'400 + frame + 2'500, 400 + 2 * frame + 1'300);
    EXPECT_EQ(clock.lead_us(), frame - 1'200);
    EXPECT_EQ(clock.sleep_due_ms(), 0);
}

TEST(WebClock, ALongStallIsLostTimeAndTheClockNeverGoesBack) {
    PacedClock clock(0);
    clock.wait_until(0, PacedClock::max_lead_us + 1'000);
    clock.slept(0, 2'000'000);  // a hidden tab's timer
    EXPECT_EQ(clock.lead_us(), -PacedClock::max_lag_us);
    EXPECT_EQ(clock.now_us(2'000'000), 2'000'000 - PacedClock::max_lag_us);
    // Passes of 0.7 ms of work and 1 ms of waiting, with sleeps that overrun by 3 ms.
    std::int64_t real = 2'000'000;
    std::int64_t before = clock.now_us(real);
    while (real < 2'100'000) {
        real += 700;
        clock.wait_until(real, clock.now_us(real) + 1'000);
        EXPECT_GE(clock.now_us(real), before);
        before = clock.now_us(real);
        if (clock.sleep_due_ms() > 0) {
            const std::int64_t woke = real + clock.sleep_due_ms() * 1000 + 3'000;
            clock.slept(real, woke);
            real = woke;
            EXPECT_GE(clock.now_us(real), before);
            before = clock.now_us(real);
        }
        EXPECT_LE(clock.lead_us(), PacedClock::max_lead_us + 1'000);
        EXPECT_GE(clock.lead_us(), -PacedClock::max_lag_us);
    }
}

TEST(WebClock, ARunWithoutWaitsMustYieldAfterItsBudget) {
    PacedClock clock(1'000);
    EXPECT_FALSE(clock.yield_due(1'000 + PacedClock::max_run_us - 1));
    EXPECT_TRUE(clock.yield_due(1'000 + PacedClock::max_run_us));
    clock.slept(9'000, 9'500);
    EXPECT_FALSE(clock.yield_due(9'600));
}

struct NoRefusals : Display {
    bool can_show_mode(Mode) override { return true; }
    bool can_show_grid(Mode, int, int) override { return true; }
};

// The canvas picture's R, G, B and A bytes at (x, y).
std::array<std::uint8_t, 4> rgba_at(const CanvasPicture& picture, int x, int y) {
    const auto at = static_cast<std::size_t>(y * picture.width() + x);
    const std::uint8_t* p = picture.rgba() + 4 * at;
    return {p[0], p[1], p[2], p[3]};
}

std::vector<Region> regions(const ChangedRegions& set) { return {set.begin(), set.end()}; }

TEST(WebCanvas, OnlyPixelsThatChangedAreRedrawn) {
    NoRefusals display;
    Screen screen(display);
    screen.set_mode(Mode::vga16);
    CanvasPicture picture;
    EXPECT_EQ(regions(picture.update(screen)), (std::vector<Region>{{0, 0, 640, 480}}));
    EXPECT_TRUE(picture.update(screen).empty());
    screen.draw_line(10, 20, 10, 20, 12);
    EXPECT_EQ(regions(picture.update(screen)), (std::vector<Region>{{10, 20, 1, 1}}));
    EXPECT_EQ(rgba_at(picture, 10, 20), (std::array<std::uint8_t, 4>{0xFF, 0x55, 0x55, 0xFF}));
    EXPECT_EQ(rgba_at(picture, 11, 20), (std::array<std::uint8_t, 4>{0, 0, 0, 0xFF}));
    // An image put twice at one place marks its rectangle and changes no pixel; printing
    // what the screen already shows marks nothing.
    screen.draw_line(100, 100, 140, 100, 15);
    picture.update(screen);
    const Image line = screen.capture(100, 100, 140, 100);
    screen.put_xor(200, 200, line);
    screen.put_xor(200, 200, line);
    screen.locate(3, 3);
    screen.print_text("  ", false);
    EXPECT_TRUE(picture.update(screen).empty());
}

TEST(WebCanvas, TwoChangesFarApartAreTwoRegions) {
    NoRefusals display;
    Screen screen(display);
    screen.set_mode(Mode::vga16);
    CanvasPicture picture;
    picture.update(screen);
    screen.draw_line(600, 5, 600, 5, 9);
    screen.draw_line(30, 400, 31, 401, 14);
    std::vector<Region> got = regions(picture.update(screen));
    std::sort(got.begin(), got.end(), [](const Region& a, const Region& b) { return a.y < b.y; });
    EXPECT_EQ(got, (std::vector<Region>{{600, 5, 1, 1}, {30, 400, 2, 2}}));
    EXPECT_EQ(rgba_at(picture, 600, 5), (std::array<std::uint8_t, 4>{0x55, 0x55, 0xFF, 0xFF}));
    EXPECT_TRUE(picture.update(screen).empty());
}

TEST(WebCanvas, TextGridsAreShownAtTheirOwnPixelSize) {
    NoRefusals display;
    Screen screen(display);
    screen.set_mode(Mode::text);
    screen.set_width(40, 50);
    CanvasPicture picture;
    EXPECT_EQ(regions(picture.update(screen)), (std::vector<Region>{{0, 0, 320, 400}}));
    EXPECT_EQ(picture.width(), 320);
    EXPECT_EQ(picture.height(), 400);
    screen.locate(2, 3);
    screen.set_color(14);
    screen.print_text("A", false);
    const Region changed = picture.update(screen).bounds();
    EXPECT_FALSE(changed.empty());
    EXPECT_TRUE((Region{16, 8, 8, 8}).contains(changed));
    screen.set_width(80, 25);
    EXPECT_EQ(regions(picture.update(screen)), (std::vector<Region>{{0, 0, 640, 200}}));
}

}  // namespace
}  // namespace axisprobe::web
