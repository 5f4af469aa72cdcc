// The recorder: the file is made afresh or refused, its lines are a scenario that the
// reader takes back, written as they come and synced, a copy so far replays the session up
// to then, and a file cut short or lost stops the recording there, saying so once.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <thread>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "harness/run.h"
#include "machine/clock_tick.h"
#include "machine/escaped_text.h"
#include "machine/key_names.h"
#include "record/recorder.h"
#include "record_folder.h"
#include "scenario/reader.h"
#include "scripted/scripted_devices.h"
#include "system/system.h"

namespace axisprobe::record {
namespace {

using namespace testing;
using scenario::AxisEvent;
using scenario::ButtonEvent;
using scenario::KeysEvent;

TEST_F(RecordFolder, AnyNameAlreadyTakenIsRefusedAndLeftAlone) {
    const fs::path existing = dir / "existing.scn";
    std::ofstream(existing, std::ios::binary) << "keep me\n";
    const fs::path folder = dir / "folder.scn";
    fs::create_directory(folder);
    std::vector<fs::path> taken_names = {existing, folder};
    const fs::path target = dir / "planted-target";
    // MinGW's library makes no links (tests/windows/run gives the Windows program a
    // dangling one made on Linux).
#ifndef _WIN32
    const fs::path link_to_file = dir / "link.scn";
    fs::create_symlink(existing, link_to_file);
    const fs::path dangling = dir / "dangling.scn";
    fs::create_symlink(target, dangling);
    taken_names.insert(taken_names.end(), {link_to_file, dangling});
#endif

    for (const fs::path& taken : taken_names) {
        const auto made = Recorder::create(taken.string());
        ASSERT_TRUE(std::holds_alternative<std::string>(made)) << taken;
        EXPECT_EQ(std::get<std::string>(made),
                  taken.string() + ": already exists; a recording is never written over a file");
    }
    EXPECT_EQ(read_text(existing), "keep me\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status(target)));

    // The reason in the system's own words.
#ifdef _WIN32
    const std::string not_found = "the system cannot find the file or folder";
#else
    const std::string not_found = "No such file or directory";
#endif
    const auto nowhere = Recorder::create((dir / "no-such-folder" / "x.scn").string());
    ASSERT_TRUE(std::holds_alternative<std::string>(nowhere));
    EXPECT_EQ(std::get<std::string>(nowhere),
              (dir / "no-such-folder" / "x.scn").string() + ": cannot be made: " + not_found);
}

TEST_F(RecordFolder, TheLinesAreAScenarioWithTheSessionsTimesAndChanges) {
    // 13:45:10.123456: the scenario's time 0 is the start cut to the hundredth.
    const std::int64_t start = ((13 * 60 + 45) * 60 + 10) * second_us + 123'456;
    const std::int64_t origin = start - 3'456;
    {
        Recorder recorder = make(file);
        recorder.begin(start);
        recorder.axis(start + 1'000, 0, 128);
        recorder.axis(start + 1'000, 1, 128);
        recorder.axis(start + 2'000, 0, 128);  // unchanged: no line
        recorder.key(start + 500'000, keys::enter);
        recorder.key(start + 800'000, KeyString::character('a'));  // one text event
        recorder.key(start + 800'000, KeyString::character('"'));
        recorder.key(start + 800'000, KeyString::character('\\'));
        recorder.key(start + 900'000, KeyString::character('a'));     // and one with a
        recorder.key(start + 900'000, KeyString::character('\x84'));  // character past ASCII
        recorder.key(start + 900'000, keys::f2);
        recorder.button(start + 1'000'000, 0, true);
        recorder.button(start + 1'000'100, 0, true);  // no change: no line
        recorder.button(start + 1'050'000, 0, false);
        recorder.axis(start + 1'200'000, 1, std::nullopt);
        recorder.axis(start + 1'300'000, 1, std::nullopt);
        recorder.axis(start + 1'400'000, 1, 255);
        recorder.button(start + 1'500'000, 1, true);
        ASSERT_TRUE(recorder.finish(start + 2 * second_us)) << recorder.failure();
    }
    const std::string text = read_text(file);
    EXPECT_NE(text.find("clock 13:45:10.12\n"), std::string::npos) << text;
    EXPECT_NE(text.find("at 0.803456 text \"a\\\"\\\\\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("at 0.903456 key 'a' '\xC3\xA4' F2\n"), std::string::npos) << text;

    const Scenario s = parsed(text);
    EXPECT_EQ(s.clock_start_us, origin);
    EXPECT_EQ(s.costs.poll_key_us, 1);
    EXPECT_EQ(s.end_us, start + 2 * second_us - origin);
    struct Want {
        std::int64_t day_us;
        std::variant<KeysEvent, AxisEvent, ButtonEvent> what;
    };
    const std::vector<Want> want = {
        {start + 1'000, AxisEvent{0, false, {128}}},
        {start + 1'000, AxisEvent{1, false, {128}}},
        {start + 500'000, KeysEvent{{keys::enter}}},
        {start + 800'000, KeysEvent{{KeyString::character('a'), KeyString::character('"'),
                                     KeyString::character('\\')}}},
        {start + 900'000,
         KeysEvent{{KeyString::character('a'), KeyString::character('\x84'), keys::f2}}},
        {start + 1'000'000, ButtonEvent{0, true}},
        {start + 1'050'000, ButtonEvent{0, false}},
        {start + 1'200'000, AxisEvent{1, true, {}}},
        {start + 1'400'000, AxisEvent{1, false, {255}}},
        {start + 1'500'000, ButtonEvent{1, true}},
    };
    ASSERT_EQ(s.events.size(), want.size()) << text;
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.events[i].time_us, want[i].day_us - origin);
        if (const auto* keys = std::get_if<KeysEvent>(&want[i].what)) {
            ASSERT_TRUE(std::holds_alternative<KeysEvent>(s.events[i].what));
            EXPECT_EQ(std::get<KeysEvent>(s.events[i].what).keys, keys->keys);
        } else if (const auto* axis = std::get_if<AxisEvent>(&want[i].what)) {
            ASSERT_TRUE(std::holds_alternative<AxisEvent>(s.events[i].what));
            const auto& got = std::get<AxisEvent>(s.events[i].what);
            EXPECT_EQ(got.axis, axis->axis);
            EXPECT_EQ(got.silent, axis->silent);
            EXPECT_EQ(got.counts, axis->counts);
        } else {
            ASSERT_TRUE(std::holds_alternative<ButtonEvent>(s.events[i].what));
            const auto& got = std::get<ButtonEvent>(s.events[i].what);
            EXPECT_EQ(got.button, std::get<ButtonEvent>(want[i].what).button);
            EXPECT_EQ(got.down, std::get<ButtonEvent>(want[i].what).down);
        }
    }
}

TEST_F(RecordFolder, ASessionAcrossMidnightKeepsCounting) {
    const std::int64_t start = day_us - 250'000;  // 23:59:59.75
    {
        Recorder recorder = make(file);
        recorder.begin(start);
        recorder.key(start + 500'000, keys::esc);  // 00:00:00.25 the next day
        ASSERT_TRUE(recorder.finish(start + second_us));
    }
    const Scenario s = parsed(read_text(file));
    EXPECT_EQ(s.clock_start_us, start);
    ASSERT_EQ(s.events.size(), 1U);
    EXPECT_EQ(s.events[0].time_us, 500'000);
    EXPECT_EQ(s.end_us, second_us);
}

TEST_F(RecordFolder, LinesAreOnDiskWithinHalfASecondAndSurviveWithoutAnEnd) {
    const std::int64_t start = 12 * 3600 * second_us;
    {
        Recorder recorder = make(file);
        recorder.begin(start);
        recorder.flush_if_due(start);
        recorder.key(start + 100'000, keys::f3);
        recorder.flush_if_due(start + 100'000 + Recorder::write_interval_us);
        const std::string written = read_text(file);
        EXPECT_NE(written.find("clock 12:00:00.00\n"), std::string::npos) << written;
        EXPECT_NE(written.find("at 0.100000 key F3\n"), std::string::npos) << written;
        recorder.key(start + 700'000, keys::f1);
        // Past the first sync: the thread that makes it is stopped as the file closes.
        recorder.flush_if_due(start + Recorder::sync_interval_us);
        recorder.key(start + 2'100'000, keys::f2);
        // The program is stopped without an end: what it had is written as it closes.
    }
    const std::string text = read_text(file);
    EXPECT_NE(text.find("at 0.700000 key F1\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("end"), std::string::npos) << text;
    EXPECT_NE(text.find("at 2.100000 key F2\n"), std::string::npos) << text;
    const Scenario s = parsed(text);
    EXPECT_EQ(s.events.size(), 3U);
}

// A copy taken while the session goes on: the file holds every line so far (a key line
// that waited included), and with the end line given it replays the session up to then;
// the recording goes on, and its own end comes only at finish. After a stop, the copy ends
// at the last line kept.
TEST_F(RecordFolder, ACopySoFarIsTheFileWithTheEndGivenAndTheRecordingGoesOn) {
    const std::int64_t start = 12 * 3600 * second_us;
    {
        Recorder recorder = make(file);
        recorder.begin(start);
        recorder.axis(start + 1'000, 0, 128);
        recorder.key(start + 300'000, keys::f3);
        const std::string end = recorder.end_so_far(start + 400'000);
        EXPECT_EQ(end, "end 0.400000\n");
        const Scenario copy = parsed(read_text(file) + end);
        EXPECT_EQ(copy.events.size(), 2U);
        EXPECT_EQ(copy.end_us, 400'000);

        recorder.key(start + 500'000, keys::f1);
        EXPECT_EQ(recorder.end_so_far(start + 600'000), "end 0.600000\n");
        ASSERT_TRUE(recorder.finish(start + second_us)) << recorder.failure();
        EXPECT_EQ(recorder.end_so_far(start + 2 * second_us), "");
    }
    const std::string text = read_text(file);
    EXPECT_TRUE(text.ends_with("at 0.500000 key F1\nend 1.000000\n")) << text;
    EXPECT_EQ(parsed(text).events.size(), 3U);

    const fs::path lost = dir / "lost.scn";
    Recorder recorder = make(lost);
    recorder.begin(start);
    recorder.key(start + 100'000, keys::f3);
    recorder.flush_if_due(start + 100'000);
    fs::rename(lost, dir / "moved.scn");
    recorder.key(start + 300'000, keys::f1);
    // A second after the last line, where the session has not got to yet: it ends now.
    EXPECT_EQ(recorder.end_so_far(start + 400'000), "end 0.400000\n");
    EXPECT_EQ(recorder.failure(), "the file is no longer under its name (moved or replaced)");
}

TEST_F(RecordFolder, WithoutADisplayTheReplayIsRefusedTheSameScreens) {
    {
        Recorder recorder = make(file);
        ASSERT_TRUE(recorder.finish_without_display());
    }
    const Scenario s = parsed(read_text(file));
    ASSERT_EQ(s.refusals.size(), 2U);
    EXPECT_TRUE(s.refusals[0].grid);
    EXPECT_EQ(s.refusals[0].columns, 40);
    EXPECT_EQ(s.refusals[0].rows, 50);
    EXPECT_FALSE(s.refusals[1].grid);
    EXPECT_EQ(s.refusals[1].mode, Mode::vga16);
    EXPECT_EQ(s.end_us, 0);
}

// Windows has no file-size limit to cut a write short; a full disk cuts it the same way.
#ifndef _WIN32
// A line that does not fit whole is taken back, the recording stops there, and the end
// line still goes after the last whole line when it fits. A file-size limit cuts the
// fourth of six 23-byte lines after 20 bytes, room for the 13 of the end line; the
// program ignores SIGXFSZ as axisprobe does (the end-to-end test runs axisprobe itself,
// on a full disk and under a limit).
TEST_F(RecordFolder, ALineCutShortIsTakenBackAndTheEndFollowsTheLastWholeOne) {
    std::vector<std::string> told;
    bool finished = true;
    std::string before;
    {
        Recorder recorder = make(file);
        recorder.tell_failure_to([&](const std::string& line) { told.push_back(line); });
        recorder.begin(0);
        recorder.flush_if_due(0);
        before = read_text(file);
        for (int i = 1; i <= 6; ++i) {
            recorder.axis(i * 1000, 0, static_cast<std::int16_t>(100 + i));  // 23 bytes
        }
        struct rlimit old {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = before.size() + 3 * 23 + 20;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        recorder.flush_if_due(second_us);
        recorder.axis(second_us + 1000, 1, 50);
        recorder.flush_if_due(2 * second_us);
        finished = recorder.finish(3 * second_us);
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, old_handler);
    }
    EXPECT_FALSE(finished);
    ASSERT_EQ(told.size(), 1U);
    EXPECT_EQ(told[0], escaped(file.string()) + ": the recording stopped at 0.003000 s: " +
                           std::strerror(EFBIG) + " (the session goes on; the lines before stay)");
    EXPECT_EQ(read_text(file), before +
                                   "at 0.001000 axis x 101\n"
                                   "at 0.002000 axis x 102\n"
                                   "at 0.003000 axis x 103\n"
                                   "end 1.003000\n");
}
#endif

// A file that is no longer the one under its name: the recording stops at the first
// write after, says so at once and adds nothing more; a moved file still gets its end. (A
// deleted one goes on, and is saved beside the name: below.)
// (A full disk and a size limit are tried on the real program, end to end.)
TEST_F(RecordFolder, AFileLostUnderItsNameStopsTheRecordingAndSaysSoOnce) {
    struct Case {
        const char* name;
        void (*lose)(const fs::path& file, const fs::path& elsewhere);
        const char* reason;
    };
    // A name whose escape sequence a message must not pass on; Windows takes no control
    // characters in a name.
#ifdef _WIN32
    const char* const replaced = "replaced.scn";
#else
    const char* const replaced = "odd\x1b[2J.scn";
#endif
    const Case cases[] = {
        {"moved.scn",
         [](const fs::path& lost, const fs::path& elsewhere) { fs::rename(lost, elsewhere); },
         "the file is no longer under its name (moved or replaced)"},
        {replaced,
         [](const fs::path& lost, const fs::path& elsewhere) {
             fs::rename(lost, elsewhere);
             std::ofstream(lost, std::ios::binary) << "another file\n";
         },
         "the file is no longer under its name (moved or replaced)"},
    };
    const std::int64_t start = 12 * 3600 * second_us;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / c.name;
        const fs::path elsewhere = dir / (std::string(c.name) + ".elsewhere");
        std::vector<std::string> told;
        Recorder recorder = make(path);
        recorder.tell_failure_to([&](const std::string& line) { told.push_back(line); });
        recorder.begin(start);
        recorder.key(start + 100'000, keys::f3);
        recorder.flush_if_due(start + 100'000);
        c.lose(path, elsewhere);
        recorder.key(start + 300'000, keys::f1);
        EXPECT_TRUE(told.empty());
        recorder.flush_if_due(start + 700'000);
        recorder.key(start + 800'000, keys::f2);
        recorder.flush_if_due(start + 1'300'000);
        ASSERT_EQ(told.size(), 1U);
        EXPECT_EQ(told[0], escaped(path.string()) + ": the recording stopped at 0.100000 s: " +
                               c.reason + " (the session goes on; the lines before stay)");
        EXPECT_FALSE(recorder.finish(start + 2 * second_us));
        EXPECT_EQ(recorder.failure(), c.reason);
        if (fs::exists(elsewhere)) {
            const std::string text = read_text(elsewhere);
            EXPECT_TRUE(text.ends_with("at 0.100000 key F3\nend 1.100000\n")) << text;
            EXPECT_EQ(parsed(text).end_us, 1'100'000);
        }
    }
    EXPECT_EQ(read_text(dir / replaced), "another file\n");
}

// Wine keeps an open file that was deleted under its name until it is closed, and tells no
// delete pending: not built for Windows, as it cannot be tried here.
#ifndef _WIN32
// A file deleted while the session goes on is still open: it takes every line, and at the
// end is written whole to a new name beside the old, a name already taken passed over.
TEST_F(RecordFolder, ADeletedRecordingIsSavedBesideItsNameAtTheEnd) {
    struct Case {
        bool after_last_write;  // deleted after the last write, before the end
        const char* saved;
    };
    for (const Case c : {Case{false, "take.saved.scn"}, Case{true, "take.saved-2.scn"}}) {
        SCOPED_TRACE(c.saved);
        const fs::path path = dir / "take.scn";
        std::vector<std::string> told;
        Recorder recorder = make(path);
        recorder.tell_failure_to([&](const std::string& line) { told.push_back(line); });
        recorder.begin(0);
        recorder.key(100'000, keys::f3);
        recorder.flush_if_due(100'000);
        if (!c.after_last_write) {
            fs::remove(path);
        }
        recorder.key(300'000, keys::f1);
        recorder.flush_if_due(700'000);
        recorder.axis(800'000, 0, 42);
        if (c.after_last_write) {
            fs::remove(path);
        }
        EXPECT_TRUE(recorder.finish(2 * second_us)) << recorder.failure();
        const std::string saved = (dir / c.saved).string();
        EXPECT_EQ(recorder.saved_as(), saved);
        EXPECT_EQ(told, (std::vector<std::string>{
                            escaped(path.string()) +
                                ": the file was deleted; the recording goes on and is saved "
                                "beside it when the session ends",
                            escaped(path.string()) +
                                ": the file was deleted; the recording is saved as " + saved}));
        EXPECT_FALSE(fs::exists(path));
        const std::string text = read_text(saved);
        EXPECT_TRUE(
            text.ends_with("at 0.100000 key F3\nat 0.300000 key F1\n"
                           "at 0.800000 axis x 42\nend 2.000000\n"))
            << text;
        EXPECT_EQ(parsed(text).events.size(), 3U);
    }
    EXPECT_TRUE(fs::exists(dir / "take.saved.scn"));  // the first save, left as it was
}
#endif

// A disk that takes so many more bytes and is then full, and whose syncs are counted and
// may fail: the recorder's calls on its file go through it.
struct FaultyDisk {
    std::atomic<std::int64_t> room{std::numeric_limits<std::int64_t>::max()};
    std::atomic<int> syncs{0};
    std::atomic<int> sync_error{0};

    Recorder::FileCalls calls() {
        Recorder::FileCalls calls;
        calls.write_at = [this](int fd, const char* data, std::size_t size,
                                std::int64_t offset) -> std::int64_t {
            const std::int64_t left = room.load();
            if (left <= 0) {
                errno = ENOSPC;
                return -1;
            }
            const std::size_t n = std::min(size, static_cast<std::size_t>(left));
            const std::int64_t written = system::write_at(fd, data, n, offset);
            room -= std::max<std::int64_t>(written, 0);
            return written;
        };
        calls.sync = [this](int fd) {
            ++syncs;
            return sync_error.load() != 0 ? sync_error.load() : system::sync_file(fd);
        };
        return calls;
    }
    // Waits (a limit for a loaded machine) until the syncing thread has made a sync.
    bool synced_once() const {
        for (int i = 0; i < 2000 && syncs.load() == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return syncs.load() > 0;
    }
};

TEST_F(RecordFolder, TheFileIsSyncedAsItGoesAndAtTheEndAndAFailedSyncStopsIt) {
    for (const int error : {0, EIO}) {
        SCOPED_TRACE(error);
        const fs::path path = dir / ("synced-" + std::to_string(error) + ".scn");
        FaultyDisk disk;
        disk.sync_error = error;
        auto made = Recorder::create(path.string(), disk.calls());
        ASSERT_TRUE(std::holds_alternative<Recorder>(made));
        Recorder& recorder = std::get<Recorder>(made);
        std::vector<std::string> told;
        recorder.tell_failure_to([&](const std::string& line) { told.push_back(line); });
        recorder.begin(0);
        for (std::int64_t t = 0; t <= 2'500'000; t += 100'000) {
            recorder.axis(t, 0, static_cast<std::int16_t>(100 + t / 100'000));
            recorder.flush_if_due(t);
        }
        ASSERT_TRUE(disk.synced_once()) << "no sync within two seconds and a half";
        recorder.axis(3'000'000, 0, 50);
        recorder.flush_if_due(3'000'000);  // a failed sync is taken at the next write
        const int before_end = disk.syncs.load();
        const bool whole = recorder.finish(4 * second_us);
        EXPECT_GT(disk.syncs.load(), before_end) << "no sync at the end";
        if (error == 0) {
            EXPECT_TRUE(whole) << recorder.failure();
            EXPECT_TRUE(told.empty());
        } else {
            EXPECT_FALSE(whole);
            EXPECT_EQ(recorder.failure(),
                      "cannot be synced to the disk: " + system::error_text(EIO));
            ASSERT_EQ(told.size(), 1U);
            EXPECT_NE(told[0].find(": cannot be synced to the disk: "), std::string::npos)
                << told[0];
        }
    }
}

// A disk that fills: the lines written whole stay (one that ends exactly where the disk
// filled among them), and the end line after the stop is whole or not there at all.
TEST_F(RecordFolder, AFullDiskKeepsWholeLinesAndNoPartOfAnEndLine) {
    const std::string lines = "at 0.001000 axis x 101\nat 0.002000 axis x 102\n";  // 23 each
    const struct {
        const char* name;
        std::int64_t room_for_end;
        std::string tail;
    } cases[] = {
        {"no room for the end", 0, ""},
        {"room for one byte of it", 1, ""},  // a full disk once took 1 of 13
        {"room for all of it", 100, "end 1.002000\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / (std::string(c.name) + ".scn");
        FaultyDisk disk;
        auto made = Recorder::create(path.string(), disk.calls());
        ASSERT_TRUE(std::holds_alternative<Recorder>(made));
        Recorder& recorder = std::get<Recorder>(made);
        recorder.begin(0);
        recorder.flush_if_due(0);
        const std::string header = read_text(path);
        disk.room = static_cast<std::int64_t>(lines.size());  // full exactly at a line's end
        for (int i = 1; i <= 3; ++i) {
            recorder.axis(i * 1000, 0, static_cast<std::int16_t>(100 + i));
        }
        recorder.flush_if_due(second_us);
        EXPECT_EQ(recorder.failure(), system::error_text(ENOSPC));
        disk.room = c.room_for_end;
        EXPECT_FALSE(recorder.finish(10 * second_us));
        EXPECT_EQ(read_text(path), header + lines + c.tail);
    }
}

// A recording that stopped replays to the state of its last line: X 173 on the monitor,
// not the count before it, which the instant of the line itself would still show.
TEST_F(RecordFolder, AStoppedRecordingReplaysToItsLastLinesState) {
    Recorder recorder = make(file);
    recorder.begin(0);
    recorder.key(100'000, keys::enter);  // to the monitor
    for (int pass = 0; pass < 2000; ++pass) {
        const std::int64_t t = 200'000 + pass * 2'000;
        recorder.axis(t, 0, static_cast<std::int16_t>(pass < 1999 ? 100 + pass % 50 : 173));
        recorder.axis(t + 1'000, 1, 128);
    }
    recorder.flush_if_due(4'200'000);
    fs::rename(file, dir / "moved.scn");
    recorder.axis(4'300'000, 0, 175);  // after the file was lost: not in it
    recorder.flush_if_due(4'800'000);
    EXPECT_FALSE(recorder.finish(60 * second_us));
    const std::string text = read_text(dir / "moved.scn");
    ASSERT_TRUE(text.ends_with("at 4.198000 axis x 173\nend 5.198000\n")) << text;
    const std::string screen = harness::run_scenario_text(text).final_screen.text;
    const auto x_axis = screen.find("X AXIS");
    ASSERT_NE(x_axis, std::string::npos) << screen;
    EXPECT_NE(screen.find("Measured Value : 173", x_axis), std::string::npos) << screen;
}

}  // namespace
}  // namespace axisprobe::record
