// Recording a live session: the file is made afresh or refused, its lines are a scenario
// that the parser reads back, written as they come until the file is lost, and the live
// devices tell the recorder each key, axis count and button change at the times the
// program's latch saw them, and end on a hang-up as on a quit.
#include <SDL.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "live_session/live_session.h"
#include "machine/clock_tick.h"
#include "machine/escaped_text.h"
#include "record/recorder.h"
#include "scenario/reader.h"
#include "scripted/scripted_devices.h"
#include "sdl/sdl_devices.h"
#include "sdl_rig.h"
#include "system/system.h"

namespace axisprobe::record {
namespace {

namespace fs = std::filesystem;
using scenario::AxisEvent;
using scenario::ButtonEvent;
using scenario::KeysEvent;
using scenario::Scenario;

constexpr std::int64_t second_us = 1'000'000;

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

Scenario parsed(const std::string& text) {
    auto result = scenario::parse_scenario(text, "recorded.scn");
    if (const auto* error = std::get_if<scenario::ScenarioError>(&result)) {
        ADD_FAILURE() << error->message << "\n" << text;
        return {};
    }
    return std::get<Scenario>(std::move(result));
}

fs::path fresh_folder() {
    const fs::path dir = fs::temp_directory_path() /
                         ("axisprobe-record-" + std::to_string(system::process_id()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

struct RecordFolder : ::testing::Test {
    ~RecordFolder() override { fs::remove_all(dir); }

    Recorder make(const fs::path& path) {
        auto made = Recorder::create(path.string());
        if (auto* refused = std::get_if<std::string>(&made)) {
            ADD_FAILURE() << *refused;
        }
        return std::get<Recorder>(std::move(made));
    }

    fs::path dir = fresh_folder();
    fs::path file = dir / "session.scn";
};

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
        recorder.key(start + 900'000, KeyString::character('a'));  // and one with a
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
    EXPECT_EQ(recorder.end_so_far(start + 400'000), "end 0.100000\n");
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
                                   "end 0.003000\n");
}
#endif

// A file that is no longer the one under its name: the recording stops at the first
// write after, says so at once and adds nothing more; a moved file still gets its end.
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
        // Wine keeps an open file that was deleted under its name until it is closed, and
        // tells no delete pending: not built for Windows, as it cannot be tried here.
#ifndef _WIN32
        {"deleted.scn", [](const fs::path& file, const fs::path&) { fs::remove(file); },
         "the file was deleted"},
#endif
        {"moved.scn", [](const fs::path& file, const fs::path& elsewhere) { fs::rename(file, elsewhere); },
         "the file is no longer under its name (moved or replaced)"},
        {replaced,
         [](const fs::path& file, const fs::path& elsewhere) {
             fs::rename(file, elsewhere);
             std::ofstream(file, std::ios::binary) << "another file\n";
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
            EXPECT_TRUE(text.ends_with("at 0.100000 key F3\nend 0.100000\n")) << text;
            EXPECT_EQ(parsed(text).end_us, 100'000);
        }
    }
    EXPECT_EQ(read_text(dir / replaced), "another file\n");
}

// The live devices feeding a recorder through the live session.
struct LiveRecording : RecordFolder {
    sdl::testing::SdlRig rig;
    std::optional<sdl::testing::VirtualStick> stick{std::in_place};
    sdl::SdlDevices devices{rig.clock, nullptr};
    std::optional<session::LiveSession> live;

    void SetUp() override { start_recording(); }
    void TearDown() override { devices.watch(nullptr); }
    void start_recording() {
        live.emplace(make(file), false);
        live->begin(rig.clock.day_time_us(0));
        devices.watch(&*live);
    }
    // The scenario's time 0 on the day-time line: the start cut to the hundredth.
    std::int64_t recorder_origin() const {
        const std::int64_t start = rig.clock.day_time_us(0);
        return start - start % 10'000;
    }
    std::int64_t day_now() const { return rig.clock.day_time_us(rig.clock.now_us()); }
    Scenario finish() {
        devices.watch(nullptr);
        EXPECT_TRUE(live->finish(day_now()));
        live.reset();
        return parsed(read_text(file));
    }
};

void push_text(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void push_key(SDL_Scancode scancode) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = scancode;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST_F(LiveRecording, KeysAreRecordedAsTheBufferTakesThem) {
    push_key(SDL_SCANCODE_F2);
    push_text("a\xC3\xA4");
    EXPECT_EQ(devices.poll_key(), keys::f2);
    // Seventeen more characters: the two left and thirteen fill the buffer, the others
    // never reach the program and are not recorded either.
    push_text("bcdefghijklmnopqr");
    devices.poll_key();
    const Scenario s = finish();
    ASSERT_EQ(s.events.size(), 2U);
    EXPECT_EQ(std::get<KeysEvent>(s.events[0].what).keys,
              (std::vector<KeyString>{keys::f2, KeyString::character('a'),
                                      KeyString::character('\x84')}));
    std::vector<KeyString> more;
    for (char c = 'b'; c <= 'n'; ++c) {
        more.push_back(KeyString::character(c));
    }
    EXPECT_EQ(std::get<KeysEvent>(s.events[1].what).keys, more);
    EXPECT_LT(s.events[0].time_us, s.events[1].time_us);
}

TEST_F(LiveRecording, TheDevicesWriteTheLinesOutAsTheProgramGoesOn) {
    // A program that only polls the keyboard after a key: the line reaches the file while
    // the session goes on (within half a second), so a killed program loses at most that.
    push_key(SDL_SCANCODE_F3);
    const std::int64_t taken = rig.clock.now_us();
    devices.poll_key();
    std::string written;
    while (written.find("key F3") == std::string::npos &&
           rig.clock.now_us() < taken + 10 * second_us) {
        devices.poll_key();
        written = read_text(file);
    }
    EXPECT_NE(written.find("key F3\n"), std::string::npos) << written;
}

// A hang-up is POSIX's; Windows's console close comes as a console event instead.
#ifndef _WIN32
TEST_F(LiveRecording, AHangUpEndsTheSessionAsAQuitDoes) {
    struct sigaction now {};
    ASSERT_EQ(::sigaction(SIGHUP, nullptr, &now), 0);
    if (now.sa_handler == SIG_IGN) {
        GTEST_SKIP() << "SIGHUP is ignored here (nohup), and the library leaves it so";
    }
    push_key(SDL_SCANCODE_F3);
    EXPECT_EQ(devices.poll_key(), keys::f3);
    ASSERT_EQ(::raise(SIGHUP), 0);
    EXPECT_THROW(devices.poll_key(), ProgramEnd);
    const Scenario s = finish();
    ASSERT_EQ(s.events.size(), 1U);
    EXPECT_GE(s.end_us, s.events[0].time_us);
}
#endif

TEST_F(LiveRecording, AxisCountsAreRecordedWhenTheyChangeAndSilenceWhenTheStickGoes) {
    stick->axis(0, 0);
    stick->axis(1, -32768);
    devices.read_axis(1);
    devices.read_axis(0);
    devices.read_axis(1);
    devices.read_axis(0);
    stick->axis(0, 32767);
    devices.read_axis(1);
    devices.read_axis(0);
    stick.reset();  // unplugged
    devices.read_axis(1);
    devices.read_axis(0);
    devices.read_axis(0);
    const Scenario s = finish();
    std::vector<std::pair<int, std::optional<std::int16_t>>> got;
    for (const auto& event : s.events) {
        const auto& axis = std::get<AxisEvent>(event.what);
        got.emplace_back(axis.axis, axis.silent ? std::nullopt : std::optional(axis.counts[0]));
    }
    const std::vector<std::pair<int, std::optional<std::int16_t>>> want = {
        {1, 0}, {0, 128}, {0, 255}, {1, std::nullopt}, {0, std::nullopt}};
    EXPECT_EQ(got, want);
}

TEST_F(LiveRecording, ButtonChangesKeepTheTimesTheLatchSawAndReplayToTheSameLatch) {
    // A press shorter than a pass with a clock-tick instant inside it: the live latch
    // counts it, and so must the replay of the recording.
    const std::int64_t origin = recorder_origin();
    // A loaded machine may oversleep the press past its tick: each try leaves more room.
    for (int attempt = 0; attempt < 40; ++attempt) {
        const std::int64_t margin_us = 1500 + std::min(attempt, 20) * 500;
        const std::int64_t now = rig.clock.now_us() + 10'000 + margin_us;
        std::int64_t tick = now;
        const std::int64_t instants = tick_instants_before(rig.clock.day_time_us(now) + 1);
        while (tick_instants_before(rig.clock.day_time_us(tick) + 1) == instants) {
            tick += 100;
        }
        rig.clock.sleep_until(tick - margin_us);
        stick->button(0, true);
        const std::int64_t down_from = day_now();
        devices.read_axis(0);
        const std::int64_t down_to = day_now();
        rig.clock.sleep_until(tick + 200);
        stick->button(0, false);
        const std::int64_t up_from = day_now();
        devices.read_axis(0);
        const std::int64_t up_to = day_now();
        if (down_to >= rig.clock.day_time_us(tick)) {
            continue;  // overslept: the press came after its tick
        }
        ASSERT_EQ(devices.button_latched(Button::a), 1);
        const Scenario s = finish();
        // The last two button lines are this try's press (an earlier try's may come
        // before; the axis's count comes with the first read).
        std::vector<std::pair<std::int64_t, ButtonEvent>> presses;
        for (const auto& event : s.events) {
            if (const auto* b = std::get_if<ButtonEvent>(&event.what)) {
                presses.emplace_back(event.time_us, *b);
            }
        }
        ASSERT_GE(presses.size(), 2U);
        presses.erase(presses.begin(), presses.end() - 2);
        std::vector<std::int64_t> times;
        for (const auto& [t, b] : presses) {
            EXPECT_EQ(b.button, 0);
            EXPECT_EQ(b.down, times.empty());
            times.push_back(t);
        }
        // On the day-time line the replay's clock puts each change where the live intake
        // took it (to the microsecond).
        EXPECT_EQ(s.clock_start_us, origin);
        EXPECT_GE(origin + times[0], down_from);
        EXPECT_LE(origin + times[0], down_to);
        EXPECT_GE(origin + times[1], up_from);
        EXPECT_LE(origin + times[1], up_to);

        scripted::ScriptedDevices replay(s);
        while (replay.now_us() < times[0]) {
            replay.button_down(Button::b);
        }
        replay.button_latched(Button::a);  // what earlier tries left
        while (replay.now_us() < times[1] + 10) {
            replay.button_down(Button::b);
        }
        EXPECT_EQ(replay.button_latched(Button::a), 1);
        return;
    }
    FAIL() << "the press never came before its tick";
}

struct LiveRecordingLater : LiveRecording {
    void SetUp() override {}
};

TEST_F(LiveRecordingLater, AButtonHeldWhenTheRecordingStartsIsRecordedAtOnce) {
    stick->button(1, true);
    devices.button_down(Button::b);
    start_recording();
    const Scenario s = finish();
    ASSERT_EQ(s.events.size(), 1U);
    EXPECT_EQ(std::get<ButtonEvent>(s.events[0].what).button, 1);
    EXPECT_TRUE(std::get<ButtonEvent>(s.events[0].what).down);
}

}  // namespace
}  // namespace axisprobe::record
