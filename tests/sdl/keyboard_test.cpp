// The live keyboard: SDL key and text events in, the program's KeyStrings out.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "sdl/key_map.h"
#include "sdl/sdl_devices.h"
#include "sdl_rig.h"

namespace axisprobe::sdl {
namespace {

using testing::SdlRig;

void push_key(SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.keysym.mod = modifiers;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void push_text(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

struct KeyboardTest : ::testing::Test {
    SdlRig rig;
    SdlDevices devices{rig.clock, nullptr};
};

struct PressRow {
    SDL_Scancode scancode;
    KeyString key;
};

TEST_F(KeyboardTest, EveryKeyWithoutTextGivesItsKeyString) {
    const std::vector<PressRow> rows = {
        {SDL_SCANCODE_F1, KeyString::extended(59)},
        {SDL_SCANCODE_F2, KeyString::extended(60)},
        {SDL_SCANCODE_F3, KeyString::extended(61)},
        {SDL_SCANCODE_F4, KeyString::extended(62)},
        {SDL_SCANCODE_F5, KeyString::extended(63)},
        {SDL_SCANCODE_F6, KeyString::extended(64)},
        {SDL_SCANCODE_F7, KeyString::extended(65)},
        {SDL_SCANCODE_F8, KeyString::extended(66)},
        {SDL_SCANCODE_F9, KeyString::extended(67)},
        {SDL_SCANCODE_F10, KeyString::extended(68)},
        // F12 is the desktop's own, for the devices window: it never reaches the program.
        {SDL_SCANCODE_F11, KeyString::extended(133)},
        {SDL_SCANCODE_UP, KeyString::extended(72)},
        {SDL_SCANCODE_DOWN, KeyString::extended(80)},
        {SDL_SCANCODE_LEFT, KeyString::extended(75)},
        {SDL_SCANCODE_RIGHT, KeyString::extended(77)},
        {SDL_SCANCODE_HOME, KeyString::extended(71)},
        {SDL_SCANCODE_END, KeyString::extended(79)},
        {SDL_SCANCODE_PAGEUP, KeyString::extended(73)},
        {SDL_SCANCODE_PAGEDOWN, KeyString::extended(81)},
        {SDL_SCANCODE_INSERT, KeyString::extended(82)},
        {SDL_SCANCODE_DELETE, KeyString::extended(83)},
        {SDL_SCANCODE_ESCAPE, KeyString::character(27)},
        {SDL_SCANCODE_RETURN, KeyString::character(13)},
        {SDL_SCANCODE_KP_ENTER, KeyString::character(13)},
        {SDL_SCANCODE_BACKSPACE, KeyString::character(8)},
        {SDL_SCANCODE_TAB, KeyString::character(9)},
    };
    for (const PressRow& row : rows) {
        push_key(row.scancode);
        EXPECT_EQ(devices.poll_key(), row.key) << SDL_GetScancodeName(row.scancode);
        EXPECT_TRUE(devices.poll_key().empty()) << SDL_GetScancodeName(row.scancode);
    }
}

TEST_F(KeyboardTest, PrintableKeysComeFromTextSoTheLayoutCounts) {
    // The press of a key that types gives nothing by itself: its text follows.
    push_key(SDL_SCANCODE_Q);
    push_text("a");  // an AZERTY keyboard's Q key
    push_key(SDL_SCANCODE_SPACE);
    push_text(" ");
    push_text("Z9~");
    push_text("\xC3\xA9\xE2\x82\xAC");  // e acute has a code-page-437 code, the euro sign none
    const std::vector<KeyString> expected = {
        KeyString::character('a'), keys::space,
        KeyString::character('Z'), KeyString::character('9'),
        KeyString::character('~'), KeyString::character('\x82'),
    };
    for (const KeyString& key : expected) {
        EXPECT_EQ(devices.poll_key(), key);
    }
    EXPECT_TRUE(devices.poll_key().empty());
}

TEST_F(KeyboardTest, KeypadNavigatesOnlyWithNumLockOff) {
    push_key(SDL_SCANCODE_KP_8);
    push_key(SDL_SCANCODE_KP_3);
    push_key(SDL_SCANCODE_KP_8, KMOD_NUM);  // gives the text "8" instead
    push_text("8");
    EXPECT_EQ(devices.poll_key(), keys::up);
    EXPECT_EQ(devices.poll_key(), keys::page_down);
    EXPECT_EQ(devices.poll_key(), KeyString::character('8'));
    EXPECT_TRUE(devices.poll_key().empty());
}

TEST(KeyTable, EveryKeypadRowNavigatesWithNumLockOffAndTypesWithItOn) {
    // The PC's codes, after NUL, written out: the keypad is the cursor block's twin.
    struct Row {
        SDL_Scancode scancode;
        std::uint8_t code;
    };
    const Row rows[] = {
        {SDL_SCANCODE_KP_7, 71},      {SDL_SCANCODE_KP_8, 72}, {SDL_SCANCODE_KP_9, 73},
        {SDL_SCANCODE_KP_4, 75},      {SDL_SCANCODE_KP_6, 77}, {SDL_SCANCODE_KP_1, 79},
        {SDL_SCANCODE_KP_2, 80},      {SDL_SCANCODE_KP_3, 81}, {SDL_SCANCODE_KP_0, 82},
        {SDL_SCANCODE_KP_PERIOD, 83},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(key_for_press(row.scancode, KMOD_NONE), KeyString::extended(row.code))
            << SDL_GetScancodeName(row.scancode);
        EXPECT_EQ(key_for_press(row.scancode, KMOD_SHIFT), KeyString::extended(row.code))
            << SDL_GetScancodeName(row.scancode);
        // With Num Lock on the key gives its digit as text, and nothing as a press.
        EXPECT_EQ(key_for_press(row.scancode, KMOD_NUM), std::nullopt)
            << SDL_GetScancodeName(row.scancode);
    }
    // The keypad's 5 and its operators are not the PC's navigation keys.
    for (const SDL_Scancode other : {SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_PLUS, SDL_SCANCODE_KP_MINUS,
                                     SDL_SCANCODE_KP_MULTIPLY}) {
        EXPECT_EQ(key_for_press(other, KMOD_NONE), std::nullopt) << SDL_GetScancodeName(other);
    }
    // Its Enter is Enter whatever Num Lock says.
    EXPECT_EQ(key_for_press(SDL_SCANCODE_KP_ENTER, KMOD_NUM), KeyString::character(13));
}

TEST(KeyTable, TheEditingKeysGiveThePcsCodes) {
    struct Row {
        SDL_Scancode scancode;
        KeyString key;
    };
    const Row rows[] = {
        {SDL_SCANCODE_INSERT, KeyString::extended(82)},
        {SDL_SCANCODE_DELETE, KeyString::extended(83)},
        {SDL_SCANCODE_HOME, KeyString::extended(71)},
        {SDL_SCANCODE_END, KeyString::extended(79)},
        {SDL_SCANCODE_PAGEUP, KeyString::extended(73)},
        {SDL_SCANCODE_PAGEDOWN, KeyString::extended(81)},
        {SDL_SCANCODE_BACKSPACE, KeyString::character(8)},
        {SDL_SCANCODE_TAB, KeyString::character(9)},
        {SDL_SCANCODE_RETURN, KeyString::character(13)},
        {SDL_SCANCODE_ESCAPE, KeyString::character(27)},
    };
    for (const Row& row : rows) {
        // The same with Num Lock on: these are not keypad keys.
        for (const Uint16 modifiers : {KMOD_NONE, KMOD_NUM}) {
            EXPECT_EQ(key_for_press(row.scancode, modifiers), row.key)
                << SDL_GetScancodeName(row.scancode);
        }
    }
    // Keys the PC did not report, and keys that type (their text comes as text input).
    for (const SDL_Scancode other : {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LCTRL, SDL_SCANCODE_A,
                                     SDL_SCANCODE_SPACE, SDL_SCANCODE_1, SDL_SCANCODE_CAPSLOCK}) {
        EXPECT_EQ(key_for_press(other, KMOD_NONE), std::nullopt) << SDL_GetScancodeName(other);
    }
}

TEST_F(KeyboardTest, TypeAheadHoldsFifteenKeysAndDropsTheRest) {
    // Auto-repeat arrives as repeated presses and passes through like typed keys.
    push_key(SDL_SCANCODE_DOWN);
    for (int i = 0; i < 13; ++i) {
        push_key(SDL_SCANCODE_DOWN, KMOD_NONE, true);
    }
    push_text("xyz");  // x fills the buffer; y and z are dropped
    push_key(SDL_SCANCODE_F1);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(devices.poll_key(), keys::down) << i;
    }
    EXPECT_EQ(devices.poll_key(), KeyString::character('x'));
    EXPECT_TRUE(devices.poll_key().empty());
    // Room again: new keys are taken.
    push_key(SDL_SCANCODE_F2);
    EXPECT_EQ(devices.poll_key(), keys::f2);
}

TEST(TextDecoding, MalformedUtf8IsDroppedNotMisread) {
    struct Case {
        std::string text;
        std::vector<char> codes;
    };
    const std::vector<Case> cases = {
        {"ab", {'a', 'b'}},
        {"\xC3\xBC", {'\x81'}},        // u umlaut
        {"\xC3", {}},                  // cut short
        {"\xC3(", {'('}},              // a lead byte without its continuation
        {"\x80q", {'q'}},              // a stray continuation byte
        {"\xF0\x9F\x98\x80!", {'!'}},  // outside code page 437
        {"\t\x7F", {}},                // control characters are not typed text
    };
    for (const Case& c : cases) {
        std::vector<char> codes;
        keys_for_text(c.text, [&](KeyString key) { codes.push_back(key[0]); });
        EXPECT_EQ(codes, c.codes) << c.text;
    }
}

}  // namespace
}  // namespace axisprobe::sdl
