// The README's report of a worn stick (docs/scenarios/worn-stick-report.scn) as the replay
// makes it: its words and its picture against their goldens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include "../support/golden.h"
#include "harness/run.h"
#include "report/report_feed.h"
#include "report/report_picture.h"
#include "report/report_text.h"
#include "scenario/reader.h"

namespace axisprobe::report {
namespace {

TEST(ReadmeReport, TheWornSticksWordsAndPictureAreTheGoldens) {
    const std::filesystem::path path = std::filesystem::path(AXISPROBE_TEST_DATA) / ".." / "docs" /
                                       "scenarios" / "worn-stick-report.scn";
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    auto parsed = scenario::parse_scenario(text.str(), path.string());
    ASSERT_TRUE(std::holds_alternative<scenario::Scenario>(parsed))
        << std::get<scenario::ScenarioError>(parsed).message;

    report::ReportFeed feed;
    harness::RunHooks hooks;
    hooks.input = &feed;
    const harness::RunResult run =
        harness::run_scenario(std::get<scenario::Scenario>(parsed), hooks);
    EXPECT_EQ(run.exit_status, 3);
    const Figures f = feed.figures(run.end_time_us);

    // The story the README tells of it: the flat spot, the drift and the chattering button.
    ASSERT_EQ(f.axes[axis_x].gaps, (std::vector<Gap>{{181, 186}}));
    EXPECT_TRUE(f.axes[axis_y].gaps.empty());
    EXPECT_EQ(f.buttons[button_a].bounces, 0);
    EXPECT_GT(f.buttons[button_b].bounces, 0);

    harness::Snapshot report;
    report.text = report_text(f);
    const Image picture = report_picture(f);
    report.width = picture.width;
    report.height = picture.height;
    report.picture = picture.pixels;
    const std::string differs = axisprobe::testing::compare_golden(
        "worn-stick-report", report, axisprobe::testing::GoldenParts::text_and_picture);
    EXPECT_EQ(differs, "");
}

}  // namespace
}  // namespace axisprobe::report
