// The report's formats: its decimals, its wrapped lines, and its picture, which the tests
// also write beside the executable with the JSON and the words, to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "picture/png_image.h"
#include "report/decimal_text.h"
#include "report/report_json.h"
#include "report/report_picture.h"
#include "report/report_text.h"
#include "report/verdicts.h"
#include "session_feed.h"

namespace axisprobe::report {
namespace {

using testing::Feed;
using testing::Gate;

TEST(ReportDecimal, FixedPlacesRoundedOnTheExactValue) {
    const struct {
        double value;
        int places;
        const char* want;
    } cases[] = {
        {0, 2, "0.00"},        {131.0, 2, "131.00"},
        {0.125, 2, "0.13"},    {2.345, 2, "2.35"},
        {2.675, 2, "2.67"},    {0.09765625, 2, "0.10"},
        {-0.001, 2, "0.00"},   {-1.5, 1, "-1.5"},
        {3600.0, 1, "3600.0"}, {1e9 + 0.25, 1, "1000000000.3"},
        {7.5, 0, "8"},         {99.95, 1, "100.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decimal(c.value, c.places), c.want) << c.value << " " << c.places;
    }
}

TEST(ReportText, Wrapped) {
    const struct {
        const char* first;
        const char* words;
        int width;
        const char* want;
    } cases[] = {
        {"a  ", "one two three", 20, "a  one two three\n"},
        {"a  ", "one two three", 11, "a  one two\n   three\n"},
        {"a  ", "one two three", 10, "a  one two\n   three\n"},
        {"a  ", "one two three", 9, "a  one\n   two\n   three\n"},
        {"", "averyveryverylongword x", 8, "averyveryverylongword\nx\n"},
        {"ab ", "", 8, "ab \n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wrapped(c.first, c.words, c.width), c.want) << c.words << " " << c.width;
    }
}

// A worn stick: both axes swept slowly, X over a worn track; a rest with a little noise
// and two more a few counts off; rounds of a gate a little out of round; a clean button A
// and a chattering button B.
Figures worn_stick() {
    SessionReport report;
    Feed f(report);
    f.wear(axis_x, [](int c) { return c >= 181 && c <= 186 ? 180 : c; });
    f.rest(129, 127, 2, 2, 3'000'000);
    f.sweep_x(129, 1, 127, 12'000);
    f.sweep_x(1, 254, 127, 12'000);
    f.sweep_x(254, 129, 127, 12'000);
    f.sweep_y(127, 1, 129, 12'000);
    f.sweep_y(1, 254, 129, 12'000);
    f.sweep_y(254, 127, 129, 12'000);
    f.rest(132, 125, 2, 2, 2'000'000);
    f.gate(Gate::rounded, 128, 127, 124, 3, 2'000'000);
    f.rest(130, 128, 2, 2, 2'000'000);
    for (int i = 0; i < 6; ++i) {
        f.press(button_a, 90'000 + 7'000 * i);
        f.wait(250'000);
    }
    f.press(button_b, 3'000);
    f.wait(2'000);
    f.press(button_b, 120'000);
    f.wait(400'000);
    f.press(button_b, 110'000);
    f.hold(130, 128, 500'000);
    return f.end();
}

// A healthy stick, tested all round.
Figures healthy_stick() {
    SessionReport report;
    Feed f(report);
    f.rest(128, 128, 0, 0, 2'000'000);
    f.sweep_x(128, 1, 128, 10'000);
    f.sweep_x(1, 254, 128, 10'000);
    f.sweep_x(254, 128, 128, 10'000);
    f.sweep_y(128, 1, 128, 10'000);
    f.sweep_y(1, 254, 128, 10'000);
    f.sweep_y(254, 128, 128, 10'000);
    f.gate(Gate::round, 128, 128, 126, 2, 3'000'000);
    f.hold(128, 128, 2'000'000);
    f.press(button_a, 100'000);
    f.wait(100'000);
    f.press(button_b, 100'000);
    return f.end();
}

// An open X pot (255 all session) on an otherwise healthy stick, and its Y lost at the end.
Figures open_pot() {
    SessionReport report;
    Feed f(report);
    f.wear(axis_x, [](int) { return 255; });
    f.rest(128, 128, 0, 1, 2'000'000);
    f.sweep_y(128, 1, 128, 10'000);
    f.sweep_y(1, 254, 128, 10'000);
    f.sweep_y(254, 128, 128, 10'000);
    f.rest(128, 128, 0, 1, 2'000'000);
    for (int i = 0; i < 1000; ++i) {
        f.pass(128, std::nullopt);
    }
    return f.end();
}

Figures empty_session() { return SessionReport().figures(0); }

void write_out(const std::string& name, const std::string& bytes) {
    std::ofstream out(std::string(AXISPROBE_REPORT_OUT) + "/" + name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << name;
}

// The picture as report.png, and the JSON and the words beside it.
void write_report(const Figures& f, const Image& picture, const std::string& name) {
    const std::vector<std::uint8_t> png =
        session::encode_png(picture.width, picture.height, picture.pixels);
    write_out(name + ".png", std::string(png.begin(), png.end()));
    write_out(name + ".json", report_json(f));
    write_out(name + ".txt", report_text(f));
}

int pixels_of(const Image& picture, int colour) {
    return static_cast<int>(std::count(picture.pixels.begin(), picture.pixels.end(), colour));
}

TEST(ReportPicture, SixteenColoursAtTheSizeGiven) {
    const struct {
        const char* name;
        Figures (*session)();
    } sessions[] = {
        {"worn-stick", worn_stick},
        {"healthy-stick", healthy_stick},
        {"open-pot", open_pot},
        {"empty-session", empty_session},
    };
    for (const auto& s : sessions) {
        SCOPED_TRACE(s.name);
        const Figures f = s.session();
        const Image picture = report_picture(f);
        EXPECT_EQ(picture.width, picture_width);
        EXPECT_EQ(picture.height, picture_height);
        ASSERT_EQ(picture.pixels.size(), static_cast<std::size_t>(picture_width * picture_height));
        EXPECT_TRUE(std::all_of(picture.pixels.begin(), picture.pixels.end(),
                                [](std::uint8_t c) { return c < 16; }));
        write_report(f, picture, s.name);
    }
}

// Gaps are marked in yellow and faults written in light red: the worn stick shows both,
// the healthy one neither.
TEST(ReportPicture, FaultsStandOut) {
    constexpr int yellow = 14;
    constexpr int light_red = 12;
    const Image worn = report_picture(worn_stick());
    const Image healthy = report_picture(healthy_stick());
    EXPECT_GT(pixels_of(worn, yellow), pixels_of(healthy, yellow) + 50);
    EXPECT_GT(pixels_of(worn, light_red), pixels_of(healthy, light_red) + 200);
    EXPECT_EQ(report_picture(worn_stick()).pixels, worn.pixels);
}

// What the stick's rest says, at the edges of each wording: a count of noise is steady,
// and a drift within the noise (or within a count, for a steady stick) is no worn spring.
TEST(ReportVerdicts, NoiseAndDriftAtTheEdgesOfTheirWords) {
    const struct {
        int noise;
        double drift;
        const char* noise_words;
        Level noise_level;
        Level drift_level;
    } cases[] = {
        {0, 0.0, "0 counts at rest: steady", Level::fine, Level::fine},
        {0, 1.0, "0 counts at rest: steady", Level::fine, Level::fine},
        {0, 1.5, "0 counts at rest: steady", Level::fine, Level::fault},
        {1, 0.7, "1 count at rest: steady", Level::fine, Level::fine},
        {1, 1.2, "1 count at rest: steady", Level::fine, Level::fault},
        {2, 2.0, "2 counts at rest: a slight jitter", Level::fine, Level::fine},
        {3, 3.0, "3 counts at rest: a slight jitter", Level::fine, Level::fine},
        {3, 3.4, "3 counts at rest: a slight jitter", Level::fine, Level::fault},
        {4, 1.0, "4 counts at rest: noisy, a dirty track or a loose wiper", Level::fault,
         Level::fine},
    };
    for (const auto& c : cases) {
        Figures f;
        for (AxisFigures& a : f.axes) {
            a.min = 0;
            a.max = 255;
            a.read.set();
            Rest rest;
            rest.centre = 128.0;
            rest.noise = c.noise;
            rest.drift = c.drift;
            rest.periods = 2;
            rest.lowest_centre = 128.0;
            rest.highest_centre = 128.0 + c.drift;
            rest.seconds = 10.0;
            a.rest = rest;
        }
        const std::vector<Verdict> all = verdicts(f);
        const auto of = [&](const std::string& suffix) -> const Verdict* {
            for (const Verdict& v : all) {
                if (v.section == Section::x_axis && v.label.ends_with(suffix)) {
                    return &v;
                }
            }
            return nullptr;
        };
        const Verdict* noise = of("noise");
        const Verdict* drift = of("drift");
        ASSERT_NE(noise, nullptr);
        ASSERT_NE(drift, nullptr);
        EXPECT_EQ(verdict_words(*noise), c.noise_words) << c.noise << " " << c.drift;
        EXPECT_EQ(noise->level, c.noise_level) << c.noise << " " << c.drift;
        EXPECT_EQ(drift->level, c.drift_level)
            << c.noise << " " << c.drift << ": " << verdict_words(*drift);
    }
}

}  // namespace
}  // namespace axisprobe::report
