// Choosing joystick A against SDL's virtual joysticks: the options pick the device, the
// axes and the buttons that the monitor shows; the rule without options; a chosen stick
// plugged in late or again elsewhere; what each stick lacks for a choice none fits; the
// device list.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/program.h"
#include "live/device_words.h"
#include "live/options.h"
#include "machine/device_model.h"
#include "machine/screen.h"
#include "sdl/joystick_list.h"
#include "sdl/sdl_devices.h"
#include "sdl/sdl_display.h"
#include "sdl_rig.h"

namespace axisprobe::sdl {
namespace {

using testing::SdlRig;
using testing::StickShape;
using testing::VirtualStick;

live::Options options_of(std::vector<std::string_view> args) {
    auto parsed = live::parse_options(args);
    EXPECT_TRUE(std::holds_alternative<live::Options>(parsed));
    return std::get<live::Options>(parsed);
}

// The middle of a count's range of axis values.
Sint16 value_of(int count) { return static_cast<Sint16>(count * 256 - 32768 + 128); }

// Every axis of every stick at a count of its own, inside the plot so that the read-outs
// follow: stick s, axis a reads 60 + 20 a + 8 s.
int count_of(int stick, int axis) { return 60 + 20 * axis + 8 * stick; }

void push_key(SDL_Scancode scancode) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = scancode;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// What the monitor shows after a few passes: the counts the program read and the
// read-outs and button indicators on the screen.
struct Shown {
    int x_count = -1;
    int y_count = -1;
    std::string x_text, y_text, a_text, b_text;
};

// The whole program in a dummy window on the live devices; it is ended (F1, a key) once
// the monitor has made enough passes for the sticks' values to show.
class MonitorRun : public PassWatch {
public:
    MonitorRun(Screen& screen) : screen_(screen) {}

    void after_pass(const MonitorState& state, const NullSettings&) override {
        if (++passes_ != settle_passes) {
            return;
        }
        shown.x_count = state.x_count;
        shown.y_count = state.y_count;
        shown.y_text = text(8, 22, 3);
        shown.x_text = text(18, 22, 3);
        shown.a_text = text(28, 22, 3);
        shown.b_text = text(30, 22, 3);
        push_key(SDL_SCANCODE_F1);
        push_key(SDL_SCANCODE_RETURN);
    }

    Shown shown;

private:
    std::string text(int row, int column, int length) const {
        std::string out;
        for (int c = column; c < column + length; ++c) {
            out += static_cast<char>(screen_.cell(row, c).ch);
        }
        return out;
    }

    static constexpr int settle_passes = 40;
    Screen& screen_;
    int passes_ = 0;
};

struct StickSetup {
    StickShape shape;
    std::string mapping;       // empty: as SDL knows it
    std::vector<int> pressed;  // buttons held
};

Shown run_monitor(const std::vector<StickSetup>& setups, const live::DeviceChoice& choice) {
    SdlRig rig;
    std::vector<std::unique_ptr<VirtualStick>> sticks;
    for (std::size_t s = 0; s < setups.size(); ++s) {
        auto stick = std::make_unique<VirtualStick>(setups[s].shape);
        if (!setups[s].mapping.empty()) {
            stick->map_as_controller(setups[s].mapping);
        }
        for (int a = 0; a < setups[s].shape.axes; ++a) {
            stick->axis(a, value_of(count_of(static_cast<int>(s), a)));
        }
        for (const int b : setups[s].pressed) {
            stick->button(b, true);
        }
        sticks.push_back(std::move(stick));
    }
    SdlDisplay display(rig.clock);
    Screen screen(display);
    display.attach(screen);
    SdlDevices devices(rig.clock, &display, choice);
    MonitorRun watch(screen);
    push_key(SDL_SCANCODE_RETURN);  // past the title
    EXPECT_EQ(run_program(screen, devices, &watch), 0);
    return watch.shown;
}

std::string three(int count) {
    std::string digits = std::to_string(count);
    return std::string(3 - digits.size(), ' ') + digits;
}

const StickShape six_axes{"First Stick", 6, 6, 0, SDL_JOYSTICK_TYPE_UNKNOWN};
const StickShape pad{"Second Pad", 2, 2, 0, SDL_JOYSTICK_TYPE_GAMECONTROLLER};
const StickShape sensor{"Motion Sensor", 3, 0, 0, SDL_JOYSTICK_TYPE_UNKNOWN};
// A mapping whose names are not the joystick's own order.
const std::string six_axes_mapping =
    "leftx:a0,lefty:a1,rightx:a4,righty:a3,a:b0,b:b1,x:b5,y:b4,leftshoulder:b2";

TEST(ChoosingJoystickA, TheOptionsPickTheAxesButtonsAndDeviceThatTheMonitorShows) {
    struct Case {
        const char* what;
        std::vector<std::string_view> args;
        std::vector<StickSetup> sticks;
        int x_stick, x_axis, y_stick, y_axis;
        const char* a_shown;
        const char* b_shown;
    };
    const std::vector<Case> cases = {
        {"no options: axes 0 and 1, buttons 0 and 1",
         {},
         {{six_axes, "", {0}}},
         0,
         0,
         0,
         1,
         "ON ",
         "OFF"},
        {"axes by number", {"--axes", "2,3"}, {{six_axes, "", {}}}, 0, 2, 0, 3, "OFF", "OFF"},
        {"axes by game-controller name",
         {"--axes", "rightx,righty"},
         {{six_axes, six_axes_mapping, {}}},
         0,
         4,
         0,
         3,
         "OFF",
         "OFF"},
        {"buttons by number",
         {"--buttons=3,2"},
         {{six_axes, "", {0, 3}}},
         0,
         0,
         0,
         1,
         "ON ",
         "OFF"},
        {"buttons by game-controller name",
         {"--buttons", "X,leftshoulder"},
         {{six_axes, six_axes_mapping, {0, 1, 2}}},
         0,
         0,
         0,
         1,
         "OFF",
         "ON "},
        {"joystick by number",
         {"--joystick", "1"},
         {{six_axes, "", {0}}, {pad, "", {1}}},
         1,
         0,
         1,
         1,
         "OFF",
         "ON "},
        {"joystick by a part of its name in another case",
         {"--joystick", "PAD", "--axes", "1,0"},
         {{six_axes, "", {}}, {pad, "", {}}},
         1,
         1,
         1,
         0,
         "OFF",
         "OFF"},
        {"no options: a button-less three-axis sensor listed first is passed over",
         {},
         {{sensor, "", {}}, {pad, "", {0}}},
         1,
         0,
         1,
         1,
         "ON ",
         "OFF"},
    };
    for (const Case& c : cases) {
        const Shown shown = run_monitor(c.sticks, options_of(c.args).device);
        const int x = count_of(c.x_stick, c.x_axis);
        const int y = count_of(c.y_stick, c.y_axis);
        EXPECT_EQ(shown.x_count, x) << c.what;
        EXPECT_EQ(shown.y_count, y) << c.what;
        EXPECT_EQ(shown.x_text, three(x)) << c.what;
        EXPECT_EQ(shown.y_text, three(y)) << c.what;
        EXPECT_EQ(shown.a_text, c.a_shown) << c.what;
        EXPECT_EQ(shown.b_text, c.b_shown) << c.what;
    }
}

struct ChoiceTest : ::testing::Test {
    SdlRig rig;
    std::unique_ptr<SdlDevices> devices;

    void start(std::vector<std::string_view> args) {
        devices = std::make_unique<SdlDevices>(rig.clock, nullptr, options_of(args).device);
    }
    // The count, and whether the axis held the port for its whole window (no answer).
    std::pair<std::int16_t, bool> read(int axis) {
        const std::int64_t start = rig.clock.now_us();
        const std::int16_t count = devices->read_axis(axis);
        return {count, rig.clock.now_us() - start >= port_window_us};
    }
};

// Each value below is a count that no other axis shows, so a count seen means that axis
// answered.
using Read = std::pair<std::int16_t, bool>;

TEST_F(ChoiceTest, AChosenStickThatIsAbsentIsTakenWhenPluggedInAndNothingElseMeanwhile) {
    VirtualStick other(six_axes);
    other.axis(0, value_of(200));
    other.button(0, true);
    start({"--joystick", "pad"});
    EXPECT_FALSE(devices->joystick().present());
    // The axes do not answer: the port's whole window, and the counts stay at 0.
    EXPECT_EQ(read(0), Read(0, true));
    EXPECT_EQ(read(1), Read(0, true));
    EXPECT_EQ(devices->button_down(Button::a), 0);

    auto late = std::make_unique<VirtualStick>(pad);
    late->axis(0, value_of(90));
    late->axis(1, value_of(170));
    EXPECT_EQ(read(0).first, 90);
    EXPECT_EQ(read(1).first, 170);
    EXPECT_EQ(devices->joystick().instance_id(), late->id());

    // Unplugged again: the other stick is still not taken; the last counts stay.
    late->detach();
    EXPECT_EQ(read(0), Read(90, true));
    EXPECT_FALSE(devices->joystick().present());
}

TEST_F(ChoiceTest, AStickTakenByPlaceIsTakenBackWhereverItIsPluggedInAgain) {
    const StickShape left{"Left Pad", 2, 2, 0, SDL_JOYSTICK_TYPE_GAMECONTROLLER};
    const StickShape right{"Right Pad", 2, 2, 0, SDL_JOYSTICK_TYPE_GAMECONTROLLER};
    const StickShape stranger{"Stranger Pad", 2, 2, 0, SDL_JOYSTICK_TYPE_GAMECONTROLLER};
    VirtualStick first(left);
    first.axis(0, value_of(30));
    auto chosen = std::make_unique<VirtualStick>(right);
    chosen->axis(0, value_of(90));
    start({"--joystick", "1"});
    EXPECT_EQ(read(0).first, 90);
    ASSERT_EQ(devices->joystick().instance_id(), chosen->id());

    // Unplugged: neither the stick left at place 0 nor one that lands at place 1 is taken.
    chosen->detach();
    EXPECT_EQ(read(0), Read(90, true));
    VirtualStick other(stranger);
    other.axis(0, value_of(200));
    EXPECT_EQ(read(0), Read(90, true));
    EXPECT_FALSE(devices->joystick().present());

    // Plugged in again, it is listed at place 2 now, and taken there.
    chosen = std::make_unique<VirtualStick>(right);
    chosen->axis(0, value_of(150));
    EXPECT_EQ(read(0).first, 150);
    EXPECT_EQ(devices->joystick().instance_id(), chosen->id());
}

TEST_F(ChoiceTest, AChoiceNoStickFitsNamesWhatEachLacks) {
    // A pad as SDL maps the common ones: the d-pad on its hat.
    VirtualStick hat_pad({"Hat Pad", 6, 11, 1, SDL_JOYSTICK_TYPE_UNKNOWN});
    hat_pad.map_as_controller(
        "leftx:a0,lefty:a1,rightx:a3,righty:a4,a:b0,b:b1,dpup:h0.1,dpdown:h0.4");
    VirtualStick plain({"Plain Stick", 3, 4, 0, SDL_JOYSTICK_TYPE_UNKNOWN});
    struct Case {
        std::vector<std::string_view> args;
        const char* report;
    };
    const std::vector<Case> cases = {
        {{"--axes", "9,9"},
         "  0: \"Hat Pad\": has 6 axes, no axis 9\n"
         "  1: \"Plain Stick\": has 3 axes, no axis 9\n"},
        {{"--joystick", "99"},
         "  0: \"Hat Pad\": is at place 0, not 99\n"
         "  1: \"Plain Stick\": is at place 1, not 99\n"},
        {{"--joystick", "hatpda"},
         "  0: \"Hat Pad\": its name does not hold 'hatpda'\n"
         "  1: \"Plain Stick\": its name does not hold 'hatpda'\n"},
        {{"--buttons", "dpup,dpdown"},
         "  0: \"Hat Pad\": dpup is a hat on this pad; dpdown is a hat on this pad\n"
         "  1: \"Plain Stick\": is not a game controller, so it has no dpup, no dpdown\n"},
    };
    for (const Case& c : cases) {
        start(c.args);
        EXPECT_FALSE(devices->joystick().present());
        const live::DeviceChoice choice = options_of(c.args).device;
        EXPECT_EQ(live::unfit_report(choice, describe_devices()),
                  std::string("no joystick present fits the options; the first that fits is "
                              "taken when it is plugged in\n") +
                      c.report);
    }
}

TEST_F(ChoiceTest, AStickThatLacksTheAxesAskedForIsNotTaken) {
    VirtualStick two_axes(pad);
    start({"--axes", "2,3"});
    EXPECT_FALSE(devices->joystick().present());
    VirtualStick more(six_axes);
    more.axis(3, value_of(77));
    EXPECT_EQ(read(1).first, 77);
}

TEST_F(ChoiceTest, AButtonLessFallbackGivesWayToAStickWithButtonsPluggedInLater) {
    VirtualStick motion(sensor);
    motion.axis(0, value_of(30));
    start({});
    EXPECT_EQ(read(0).first, 30);
    VirtualStick late(pad);
    late.axis(0, value_of(140));
    EXPECT_EQ(read(0).first, 140);
    EXPECT_EQ(devices->joystick().instance_id(), late.id());
}

TEST_F(ChoiceTest, TheLatchFollowsTheChosenButtons) {
    VirtualStick stick(six_axes);
    start({"--buttons", "4,0"});
    // Held across a clock tick (18.2 a second), then released.
    stick.button(4, true);
    devices->button_down(Button::a);
    testing::sleep_us(120'000);
    devices->button_down(Button::a);
    stick.button(4, false);
    devices->read_axis(0);  // takes the release
    EXPECT_EQ(devices->button_down(Button::a), 0);
    EXPECT_EQ(devices->button_latched(Button::a), 1);
    EXPECT_EQ(devices->button_latched(Button::b), 0);
}

TEST(JoystickList, EveryStickSDLSeesOneALine) {
    SdlRig rig;
    VirtualStick motion(sensor);
    VirtualStick mapped(six_axes);
    mapped.map_as_controller(six_axes_mapping);
    VirtualStick hatted({"Hat \"Stick\"", 2, 4, 1, SDL_JOYSTICK_TYPE_UNKNOWN});
    std::ostringstream out;
    std::string reason;
    EXPECT_EQ(write_joystick_list(out, reason), 3) << reason;
    EXPECT_EQ(out.str(),
              "0: \"Motion Sensor\", axes 3, buttons 0, hats 0, game controller no\n"
              "1: \"First Stick\", axes 6, buttons 6, hats 0, game controller yes\n"
              "2: \"Hat \\\"Stick\\\"\", axes 2, buttons 4, hats 1, game controller no\n");
    // The list left SDL's joysticks as they were.
    EXPECT_EQ(SDL_NumJoysticks(), 3);
}

}  // namespace
}  // namespace axisprobe::sdl
