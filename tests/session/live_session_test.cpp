// The live session: one stream feeds the recording and the report, whose lines are written
// out by the stream's times; the end comes once, with a line for each part not whole; a
// program without a display leaves the display's refusals and an empty report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "live_session/live_session.h"
#include "machine/key_names.h"
#include "scenario/reader.h"
#include "system/system.h"

namespace axisprobe::session {
namespace {

namespace fs = std::filesystem;

// Each test drives a LiveSession by hand with made-up instants, so no real clock or stick is
// involved. The fixture gives it a recorder on a real file in a directory of its own and a report
// writer that only keeps the figures it is handed. The tests then compare three outlets: the text
// in the file, the figures kept, and the failure lines with the result of finish(). Instants go in
// on the day-time line, while durations and the recording's times come out counted from begin().
constexpr std::int64_t start_us = 10 * 3'600'000'000LL;  // 10:00:00 on the day-time line

// Opens the file afresh on each call, so it sees only what has reached the file by then. A file
// that cannot be opened reads as empty text.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The directory is emptied before use as well as after, since a killed run may have left one under
// the same process id.
struct LiveSessionTest : ::testing::Test {
    LiveSessionTest() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~LiveSessionTest() override { fs::remove_all(dir); }

    record::Recorder recorder() {
        // EXPECT_TRUE does not stop the test; if create() failed, the std::get below throws and
        // ends it.
        auto made = record::Recorder::create(file.string());
        EXPECT_TRUE(std::holds_alternative<record::Recorder>(made));
        return std::get<record::Recorder>(std::move(made));
    }
    // What the report writer was given, and the refusal it answers with.
    LiveSession::ReportWriter writer() {
        // The refusal is read when the report is written, not when the writer is made. An empty
        // one means the report was accepted.
        return [this](const report::Figures& figures) {
            written.push_back(figures);
            return refusal;
        };
    }

    fs::path dir = fs::temp_directory_path() /
                   ("axisprobe-live-session-" + std::to_string(system::process_id()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Built from dir, so it must stay declared after it.
    fs::path file = dir / "session.scn";
    std::vector<report::Figures> written;
    std::string refusal;
};

TEST_F(LiveSessionTest, OneStreamFeedsBothAndTheLinesGoOutByTheStreamsTimes) {
    LiveSession live(recorder(), true, writer());
    live.begin(start_us);
    live.button_set(start_us, 0, false);
    live.key_taken(start_us + 100'000, keys::f2);
    live.axis_answered(start_us + 200'000, 0, 100);
    live.axis_answered(start_us + 200'000, 1, 50);
    live.time_passed(start_us + 400'000);  // the first write is due at once
    EXPECT_NE(read_text(file).find("key F2"), std::string::npos) << read_text(file);
    live.key_taken(start_us + 500'000, keys::f3);
    live.axis_answered(start_us + 500'000, 0, 101);
    live.time_passed(start_us + 800'000);
    // 800 ms is only 400 ms after the write at 400 ms, so F3 is still held back; at 900 ms, 500 ms
    // have gone by and it must be there.
    EXPECT_EQ(read_text(file).find("key F3"), std::string::npos) << "written before it was due";
    live.time_passed(start_us + 900'000);
    EXPECT_NE(read_text(file).find("key F3"), std::string::npos) << read_text(file);

    // Asking midway neither ends the session nor calls the writer: the count of written reports is
    // still one after finish().
    const LiveSession::SoFar so_far = live.report_so_far(start_us + 1'000'000);
    EXPECT_EQ(so_far.figures.duration_s, 1.0);
    EXPECT_FALSE(so_far.recording_end.empty());

    EXPECT_TRUE(live.finish(start_us + 2'000'000));
    EXPECT_TRUE(live.finished());
    EXPECT_TRUE(live.failure_lines().empty());
    EXPECT_EQ(live.recording_failure(), "");
    ASSERT_EQ(written.size(), 1U);
    EXPECT_EQ(written[0].duration_s, 2.0);
    EXPECT_EQ(written[0].axes[0].min, 100);
    // The end comes once; a report asked for after it is the whole session's.
    EXPECT_TRUE(live.finish(start_us + 9'000'000));
    EXPECT_EQ(written.size(), 1U);
    EXPECT_EQ(live.report_so_far(start_us + 9'000'000).figures.duration_s, 2.0);
    const auto parsed = scenario::parse_scenario(read_text(file), "session.scn");
    ASSERT_TRUE(std::holds_alternative<scenario::Scenario>(parsed)) << read_text(file);
    // Counted from begin(): 2 s, not 10:00:02 on the day-time line.
    EXPECT_EQ(std::get<scenario::Scenario>(parsed).end_us, 2'000'000);
}

TEST_F(LiveSessionTest, EachPartNotWholeHasItsLineOnce) {
    refusal = "cannot write DIR/report.png: No space left on device";
    LiveSession live(recorder(), true, writer());
    std::vector<std::string> told;
    live.tell_failure_to([&](const std::string& line) { told.push_back(line); });
    live.begin(start_us);
    live.key_taken(start_us + 100'000, keys::f2);
    fs::rename(file, dir / "moved.scn");  // a deleted file would be saved beside its name
    live.time_passed(start_us + 600'000);
    ASSERT_EQ(told.size(), 1U);
    EXPECT_NE(told[0].find(": the recording stopped at "), std::string::npos) << told[0];
    EXPECT_EQ(live.recording_failure(), told[0]);

    EXPECT_FALSE(live.finish(start_us + 1'000'000));
    // The whole list is compared, so the order counts too: the recording's line, then the
    // report's. Neither goes to the listener, which heard only of the stop.
    EXPECT_EQ(live.failure_lines(),
              (std::vector<std::string>{
                  file.string() + ": the recording is incomplete: the file is no longer under "
                                  "its name (moved or replaced)",
                  "the report is incomplete: " + refusal}));
    EXPECT_EQ(told.size(), 1U);
}

TEST_F(LiveSessionTest, WithoutADisplayTheRecordingHasTheRefusalsAndTheReportIsEmpty) {
    LiveSession live(recorder(), true, writer());
    // Ends a session that never had begin(), so the figures handed over are all still at zero.
    EXPECT_TRUE(live.finish_without_display());
    ASSERT_EQ(written.size(), 1U);
    EXPECT_EQ(written[0].duration_s, 0.0);
    EXPECT_EQ(written[0].passes, 0);
    const std::string text = read_text(file);
    EXPECT_NE(text.find("display refuse grid 40x50\n"), std::string::npos) << text;
    EXPECT_NE(text.find("display refuse mode vga16\n"), std::string::npos) << text;
}

TEST_F(LiveSessionTest, ARecordingThatCannotBeMadeLeavesTheReportAndSaysWhy) {
    // The fixture never makes the "missing" directory, so opening the file fails.
    LiveSession live((dir / "missing" / "session.scn").string());
    live.begin(start_us);
    live.axis_answered(start_us + 1'000, 0, 100);
    EXPECT_EQ(live.recording_path(), "");
    EXPECT_EQ(live.recording_failure(), (dir / "missing" / "session.scn").string() +
                                            ": cannot be made: No such file or directory");
    EXPECT_EQ(live.report_so_far(start_us + 2'000).figures.axes[0].min, 100);
    EXPECT_EQ(live.report_so_far(start_us + 2'000).recording_end, "");
    // Still true: a recording that never started does not make the end a failure, unlike one that
    // is lost midway.
    EXPECT_TRUE(live.finish(start_us + 3'000));
}

}  // namespace
}  // namespace axisprobe::session
