// The page's session against the fake browser: the page's devices tell the recorder and
// the report the same stream; the report and the recording so far, asked for at any time
// (from a turn of the page's scripts while the program sleeps too), are the session up to
// then, and the recording replays as a scenario; after the end, the whole session; a
// recording that cannot be made leaves the report; the picture's colours are the palette's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "fake_browser.h"
#include "live_session/live_session.h"
#include "report/report_json.h"
#include "report/report_picture.h"
#include "report/report_text.h"
#include "scenario/reader.h"
#include "web/canvas_picture.h"
#include "web/web_devices.h"

namespace axisprobe::web {
namespace {

namespace fs = std::filesystem;
using session::LiveSession;
using testing::fake_browser;

// What the page shows of the session so far.
struct Report {
    std::string json;
    std::string text;
    std::vector<std::uint8_t> rgba;
    std::string recording_end;
};
Report report_of(LiveSession& session, std::int64_t day_us) {
    const LiveSession::SoFar so_far = session.report_so_far(day_us);
    return {report::report_json(so_far.figures), report::report_text(so_far.figures),
            rgba_of(report::report_picture(so_far.figures)), so_far.recording_end};
}

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

scenario::Scenario parsed(const std::string& text) {
    auto result = scenario::parse_scenario(text, "page.scn");
    if (const auto* error = std::get_if<scenario::ScenarioError>(&result)) {
        ADD_FAILURE() << error->message << "\n" << text;
        return {};
    }
    return std::get<scenario::Scenario>(std::move(result));
}

// Each axis's counts as a scenario's events set them, in their order: "x 128 160" and the
// like, X first.
std::vector<std::string> axis_lines(const scenario::Scenario& s) {
    std::vector<std::string> lines = {"x", "y"};
    for (const auto& event : s.events) {
        if (const auto* axis = std::get_if<scenario::AxisEvent>(&event.what)) {
            lines[static_cast<std::size_t>(axis->axis)] +=
                axis->silent ? std::string(" silent")
                             : std::string(" ").append(std::to_string(*axis->counts.begin()));
        }
    }
    return lines;
}

// Tells the session what the devices take in, and keeps the instants of the axis reads.
struct Spy final : DeviceWatcher {
    explicit Spy(LiveSession& s) : session(s) {}
    void key_taken(std::int64_t day_us, KeyString key) override { session.key_taken(day_us, key); }
    void axis_answered(std::int64_t day_us, int axis, std::optional<std::int16_t> count) override {
        reads_day_us.push_back(day_us);
        session.axis_answered(day_us, axis, count);
    }
    void button_set(std::int64_t day_us, int button, bool down) override {
        session.button_set(day_us, button, down);
    }
    void time_passed(std::int64_t day_us) override { session.time_passed(day_us); }
    LiveSession& session;
    std::vector<std::int64_t> reads_day_us;
};

struct PageSessionTest : ::testing::Test {
    PageSessionTest() {
        testing::reset_fake_browser();
        fake_browser().time_of_day_us = 9 * 3'600'000'000LL;  // 09:00:00
        fake_browser().pads = {PadDescription{"Pad", false, 2, 2}};
        fake_browser().reading.axes = {0.0, 0.0};  // counts 128
        fs::remove_all(dir);
        fs::create_directories(dir);
        devices = std::make_unique<WebDevices>(nullptr, nullptr);
        session.emplace(file.string());
        session->begin(devices->day_now_us());
        spy = std::make_unique<Spy>(*session);
        devices->watch(spy.get());
    }
    ~PageSessionTest() override {
        devices.reset();
        testing::reset_fake_browser();
        fs::remove_all(dir);
    }
    // The monitor's reads for a while of the fake's real time.
    void read_for(std::int64_t real_us) {
        const std::int64_t end = fake_browser().real_us + real_us;
        while (fake_browser().real_us < end) {
            devices->read_axis(0);
            devices->read_axis(1);
        }
    }

    fs::path dir =
        fs::temp_directory_path() / ("axisprobe-page-session-" + std::to_string(::getpid()));
    fs::path file = dir / "session.scn";
    std::unique_ptr<WebDevices> devices;
    std::optional<LiveSession> session;
    std::unique_ptr<Spy> spy;
};

TEST_F(PageSessionTest, TheReportAndTheRecordingSoFarAreTheSessionUpToThen) {
    read_for(1'500'000);
    fake_browser().reading.axes = {0.25, -0.5};  // 160, 64
    read_for(500'000);
    const std::int64_t asked_us = devices->day_now_us();
    const Report report = report_of(*session, asked_us);

    EXPECT_NE(report.json.find("\"gaps\": [[129, 159]]"), std::string::npos) << report.json;
    EXPECT_NE(report.text.find("129"), std::string::npos) << report.text;
    ASSERT_EQ(report.rgba.size(), 4U * report::picture_width * report::picture_height);
    EXPECT_EQ(session->recording_path(), file.string());
    EXPECT_EQ(session->recording_failure(), "");

    const scenario::Scenario so_far = parsed(read_text(file) + report.recording_end);
    EXPECT_EQ(so_far.clock_start_us, 9 * 3'600'000'000LL);
    EXPECT_EQ(axis_lines(so_far), (std::vector<std::string>{"x 128 160", "y 128 64"}));
    EXPECT_EQ(so_far.end_us, asked_us - 9 * 3'600'000'000LL);

    // The session goes on, recorded after what the copy held; a later report holds it.
    fake_browser().reading.axes = {0.0, 0.0};
    read_for(100'000);
    const Report later = report_of(*session, devices->day_now_us());
    EXPECT_EQ(axis_lines(parsed(read_text(file) + later.recording_end)),
              (std::vector<std::string>{"x 128 160 128", "y 128 64 128"}));
    EXPECT_FALSE(session->finished());
}

// The Report button is pressed in a turn of the browser while the program sleeps: its
// instant is where the program's clock stands, never ahead of the reads that follow, which
// would otherwise be recorded later than they were. Here the stick moves in one of those
// turns too.
TEST_F(PageSessionTest, AReportAskedWhileTheProgramSleepsIsNeverAheadOfWhatFollows) {
    struct Asked {
        std::int64_t day_us;
        std::size_t reads_before;
    };
    std::vector<Asked> asked;
    fake_browser().during_sleep = [&] {
        asked.push_back({devices->day_now_us(), spy->reads_day_us.size()});
        session->report_so_far(asked.back().day_us);
        if (asked.size() == 5) {
            fake_browser().reading.axes = {0.25, 0.0};  // X 160
        }
    };
    read_for(300'000);
    fake_browser().during_sleep = nullptr;
    ASSERT_GE(asked.size(), 10U) << "the page never slept";
    const std::vector<std::int64_t>& reads = spy->reads_day_us;
    for (const Asked& a : asked) {
        ASSERT_LT(a.reads_before, reads.size());
        EXPECT_GE(reads[a.reads_before], a.day_us) << "a read after the report came before it";
    }
    // The move is recorded at the instant of the read that saw it.
    const scenario::Scenario s =
        parsed(read_text(file) + session->report_so_far(devices->day_now_us()).recording_end);
    ASSERT_EQ(axis_lines(s), (std::vector<std::string>{"x 128 160", "y 128"}));
    const std::int64_t moved_us = s.events.back().time_us + s.clock_start_us;
    EXPECT_NE(std::find(reads.begin(), reads.end(), moved_us), reads.end());
}

TEST_F(PageSessionTest, AfterTheEndTheReportIsTheWholeSessionsAndTheRecordingHasItsEnd) {
    read_for(1'200'000);
    const std::int64_t end_us = devices->day_now_us();
    devices->watch(nullptr);
    session->finish(end_us);
    EXPECT_TRUE(session->finished());
    const Report first = report_of(*session, end_us);
    const Report again = report_of(*session, end_us + 60'000'000);
    EXPECT_EQ(again.json, first.json);
    EXPECT_EQ(again.recording_end, "");
    const std::string text = read_text(file);
    EXPECT_EQ(parsed(text).end_us, end_us - 9 * 3'600'000'000LL);
    EXPECT_NE(first.json.find("\"duration_s\": 1.2"), std::string::npos) << first.json;
}

TEST(PageSession, ARecordingThatCannotBeMadeLeavesTheReport) {
    LiveSession session("/no-such-folder-of-axisprobe/session.scn");
    session.begin(0);
    session.axis_answered(1'000, 0, 100);
    session.axis_answered(1'000, 1, 50);
    EXPECT_EQ(session.recording_path(), "");
    EXPECT_EQ(
        session.recording_failure(),
        "/no-such-folder-of-axisprobe/session.scn: cannot be made: No such file or directory");
    const Report report = report_of(session, 2'000'000);
    EXPECT_NE(report.json.find("\"min\": 100"), std::string::npos) << report.json;
    EXPECT_EQ(report.recording_end, "");
}

TEST(PageSession, ThePicturesColoursAreThePalettes) {
    const Image picture{3, 1, {0, 9, 14}};
    EXPECT_EQ(rgba_of(picture), (std::vector<std::uint8_t>{0x00, 0x00, 0x00, 0xFF,  //
                                                           0x55, 0x55, 0xFF, 0xFF,  //
                                                           0xFF, 0xFF, 0x55, 0xFF}));
}

}  // namespace
}  // namespace axisprobe::web
