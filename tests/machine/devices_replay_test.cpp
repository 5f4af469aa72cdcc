// The device stream replayed: a recording's device and pad lines feed the devices' meter,
// whose figures and picture (the replay's devices.txt and devices.png) are the goldens,
// and a scenario without the stream leaves the meter with no device.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include "../support/golden.h"
#include "harness/run.h"
#include "harness/run_output.h"
#include "machine/device_meter.h"
#include "machine/devices_picture.h"
#include "scenario/reader.h"

namespace axisprobe {
namespace {

// Reads the whole file into memory before parsing it. A parse error is recorded as a test failure,
// and an empty scenario is returned so that the caller can still run on.
scenario::Scenario read_scenario(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    auto parsed = scenario::parse_scenario(text.str(), path.string());
    if (const auto* error = std::get_if<scenario::ScenarioError>(&parsed)) {
        // ADD_FAILURE is used because the fatal assertions return without a value, which a
        // function returning a Scenario cannot do.
        ADD_FAILURE() << error->message;
        return {};
    }
    return std::get<scenario::Scenario>(std::move(parsed));
}

TEST(DevicesReplay, APadsStreamGivesTheGoldenFiguresAndPicture) {
    DeviceMeter meter;
    harness::RunHooks hooks;
    // The meter must be hooked in before the run, since it learns of the device and its changes
    // only while the stream is replayed.
    hooks.input = &meter;
    const harness::RunResult run = harness::run_scenario(
        read_scenario(std::filesystem::path(AXISPROBE_TEST_DATA) / "machine" / "pad_stream.scn"),
        hooks);
    EXPECT_EQ(run.exit_status, 3);
    // Asserted because the next line dereferences the pointer.
    ASSERT_NE(meter.device(), nullptr);
    // The quotes are part of the name, so this also checks that they survive the scenario's own
    // quoting.
    EXPECT_EQ(meter.device()->name, "Test \"Pad\"");
    EXPECT_EQ(meter.axis(0).step, 10);
    EXPECT_DOUBLE_EQ(meter.rate().hz, 125.0);

    // The snapshot joins the figures and the picture, and both parts are compared with the golden.
    // Width and height go along because the pixels are a flat array without a shape of their own.
    harness::Snapshot devices;
    devices.text = harness::devices_text(meter);
    const Image picture = devices_picture(meter);
    devices.width = picture.width;
    devices.height = picture.height;
    devices.picture = picture.pixels;
    EXPECT_EQ(axisprobe::testing::compare_golden("pad-devices", devices,
                                                 axisprobe::testing::GoldenParts::text_and_picture),
              "");
}

TEST(DevicesReplay, AScenarioWithoutTheStreamHasNoDevice) {
    DeviceMeter meter;
    harness::RunHooks hooks;
    // The meter is hooked in here as well, so having no device must come from the scenario and not
    // from a missing hook.
    hooks.input = &meter;
    harness::run_scenario(read_scenario(std::filesystem::path(AXISPROBE_TEST_DATA) / ".." / "docs" /
                                        "scenarios" / "worn-stick-report.scn"),
                          hooks);
    EXPECT_EQ(meter.device(), nullptr);
    EXPECT_EQ(harness::devices_text(meter), "no joystick\n");
}

}  // namespace
}  // namespace axisprobe
