// axisprobe-replay itself: the files it writes, its exit statuses, its options, scenarios
// it cannot read or that were cut short, output folders it refuses, what stands in an
// output file's place, output it cannot write, --max-seconds, the progress line, the
// memory of a long run, and the session's report that --report adds.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../report/json_reader.h"
#include "harness/run.h"
#include "output_folder/output_folder.h"
#include "picture/png_image.h"
#include "report/report_feed.h"
#include "report/report_json.h"
#include "report/report_picture.h"
#include "report/report_text.h"

#if defined(__SANITIZE_ADDRESS__)
#define AXISPROBE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AXISPROBE_ASAN 1
#endif
#endif

namespace axisprobe::harness {
namespace {

using namespace axisprobe::scenario;

namespace fs = std::filesystem;
using session::decode_png;

constexpr std::string_view usage_tail =
    "usage: axisprobe-replay SCENARIO --out DIR [--report] [--devices] [--max-seconds N]\n"
    "       axisprobe-replay --compare BEFORE AFTER --out DIR\n"
    "Try 'axisprobe-replay --help' for more.\n";
constexpr const char* marker = ".axisprobe-replay";
const std::set<std::string> report_names = {"report.json", "report.txt", "report.png"};
// A run that hangs (on a FIFO, say) is ended by this alarm rather than by the test's timeout.
constexpr unsigned run_alarm_s = 100;

struct Limit {
    int resource = 0;
    rlim_t value = 0;
};

// How the tool is started: as which program, with a resource limit, or (when the tests
// run as root, who may write anywhere) as the user nobody.
struct Start {
    std::optional<Limit> limit;
    bool unprivileged = false;
    std::string program = AXISPROBE_REPLAY;
    // Standard error a pipe whose reader has gone, as "2>&1 | head -c1" leaves it.
    bool no_reader = false;
};

struct Ran {
    int status = -1;
    std::string out;
    std::string err;
    long max_rss_kib = 0;
};

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_text(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

std::set<std::string> files_of(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        names.insert(e.path().filename().string());
    }
    return names;
}

// The words of report.txt's entry LABEL, its wrapped lines joined, or "<none>".
std::string entry(const std::string& words, const std::string& label) {
    constexpr std::size_t label_column = 13;
    std::istringstream lines(words);
    std::string found;
    bool in_entry = false;
    for (std::string line; std::getline(lines, line);) {
        const bool continued = line.rfind(std::string(label_column, ' '), 0) == 0;
        if (in_entry && continued) {
            found += ' ';
            found += line.substr(label_column);
        } else if (in_entry) {
            break;
        } else if (line.size() > label_column && line.rfind(label + " ", 0) == 0 &&
                   line.find_first_not_of(' ', label.size()) == label_column) {
            found = line.substr(label_column);
            in_entry = true;
        }
    }
    return in_entry ? found : "<none>";
}

// The numbers in the words, in order.
std::vector<double> numbers_in(const std::string& words) {
    static const std::regex number(R"(\d+(\.\d+)?)");
    std::vector<double> found;
    for (auto it = std::sregex_iterator(words.begin(), words.end(), number);
         it != std::sregex_iterator(); ++it) {
        found.push_back(std::stod(it->str()));
    }
    return found;
}

// The number after "Measured Value :" in the section of the monitor headed by axis_title.
std::string measured_value(const std::string& screen_text, const std::string& axis_title) {
    const auto section = screen_text.find(axis_title);
    const auto at = screen_text.find("Measured Value : ", section);
    if (section == std::string::npos || at == std::string::npos) {
        return "<none>";
    }
    const auto begin = at + 17;
    return screen_text.substr(begin, screen_text.find(' ', begin) - begin);
}

int wait_status(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class Replay : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("axisprobe-replay-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(const std::string& name, const std::string& text) const {
        const fs::path p = dir_ / name;
        write_text(p, text);
        return p;
    }

    // Starts the tool with these arguments; its standard output and error go to files
    // named after the tag, which finish() reads.
    pid_t start(const std::vector<std::string>& args, const Start& how = {},
                const std::string& tag = "run") const {
        const fs::path out = dir_ / (tag + ".stdout");
        const fs::path err = dir_ / (tag + ".stderr");
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (o < 0 || e < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) {
                ::_exit(127);
            }
            int gone[2];
            if (how.no_reader &&
                (::pipe(gone) != 0 || ::close(gone[0]) != 0 || ::dup2(gone[1], 2) < 0)) {
                ::_exit(127);
            }
            ::alarm(run_alarm_s);
            if (how.limit) {
                const rlimit r{how.limit->value, how.limit->value};
                if (::setrlimit(how.limit->resource, &r) != 0) {
                    ::_exit(127);
                }
            }
            if (how.unprivileged && ::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
                ::_exit(127);
            }
            std::vector<char*> argv{const_cast<char*>(how.program.c_str())};
            for (const std::string& a : args) {
                argv.push_back(const_cast<char*>(a.c_str()));
            }
            argv.push_back(nullptr);
            ::execv(how.program.c_str(), argv.data());
            ::_exit(127);
        }
        return pid;
    }
    Ran finish(pid_t pid, const std::string& tag = "run") const {
        Ran ran;
        int status = 0;
        rusage usage{};
        if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid) {
            ADD_FAILURE() << "cannot run " << AXISPROBE_REPLAY;
            return ran;
        }
        ran.status = wait_status(status);
        ran.out = read(dir_ / (tag + ".stdout"));
        ran.err = read(dir_ / (tag + ".stderr"));
        ran.max_rss_kib = usage.ru_maxrss;
        return ran;
    }
    // Runs the tool to its end; its standard output goes to out_, its standard error to
    // err_, its peak memory to max_rss_kib_.
    int replay(const std::vector<std::string>& args, const Start& how = {}) {
        const Ran ran = finish(start(args, how));
        out_ = ran.out;
        err_ = ran.err;
        max_rss_kib_ = ran.max_rss_kib;
        return ran.status;
    }

    fs::path dir_;
    std::string out_;
    std::string err_;
    long max_rss_kib_ = 0;
};

TEST_F(Replay, WritesSnapshotsFinalScreenAndEventsLog) {
    const std::string text = "end 1\nat 0.5 snap title\n";
    const fs::path out = dir_ / "out" / "nested";  // made, parents and all
    EXPECT_EQ(replay({write("title.scn", text), "--out", out}), 3) << err_;
    EXPECT_EQ(err_, "");
    EXPECT_EQ(files_of(out), (std::set<std::string>{marker, "title.txt", "title.png", "final.txt",
                                                    "final.png", "events.log"}));
    EXPECT_NE(read(out / marker).find("axisprobe-replay"), std::string::npos);

    // The files hold exactly what the run gives in memory.
    const RunResult expected = run_scenario_text(text);
    EXPECT_EQ(read(out / "title.txt"), expected.snapshots.at(0).text);
    EXPECT_EQ(read(out / "final.txt"), expected.final_screen.text);
    EXPECT_EQ(read(out / "events.log"), expected.events_log);

    const std::string png = read(out / "title.png");
    const auto picture = decode_png(std::vector<std::uint8_t>(png.begin(), png.end()));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 320);
    EXPECT_EQ(picture->height, 400);
    EXPECT_EQ(picture->pixels, expected.snapshots.at(0).picture);

    // A second run into the folder it made replaces its files; the earlier snapshot stays.
    EXPECT_EQ(replay({write("two.scn", "end 2\nat 0.5 snap other\n"), "--out", out}), 3) << err_;
    EXPECT_NE(read(out / "events.log").find("2.000000 end"), std::string::npos);
    EXPECT_EQ(files_of(out),
              (std::set<std::string>{marker, "title.txt", "title.png", "other.txt", "other.png",
                                     "final.txt", "final.png", "events.log"}));
}

TEST_F(Replay, ExitsZeroWhenTheProgramEndsByItself) {
    const fs::path out = dir_ / "out";
    EXPECT_EQ(replay({"--out", out, write("refuse.scn", "display refuse grid 40x50\n")}), 0)
        << err_;
    const std::string log = read(out / "events.log");
    EXPECT_EQ(log.substr(log.rfind("0.000000 ")), "0.000000 exit 0\n");
    const std::string png = read(out / "final.png");
    const auto picture = decode_png(std::vector<std::uint8_t>(png.begin(), png.end()));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 640);
    EXPECT_EQ(picture->height, 200);
}

// The command line's cases are read_arguments' (arguments_test.cpp); here the tool prints
// what it gives, and makes nothing.
TEST_F(Replay, HelpVersionAndUsageErrorsArePrinted) {
    EXPECT_EQ(replay({"scenario.scn", "--out", "x", "--help"}), 0);
    EXPECT_EQ(
        out_.rfind(
            "usage: axisprobe-replay SCENARIO --out DIR [--report] [--devices] [--max-seconds N]\n",
            0),
        0U)
        << out_;
    EXPECT_EQ(err_, "");
    EXPECT_EQ(replay({"--version"}), 0);
    EXPECT_EQ(out_, "axisprobe-replay " AXISPROBE_VERSION "\n");
    EXPECT_EQ(err_, "");
    EXPECT_FALSE(fs::exists("x"));

    const fs::path out = dir_ / "out";
    EXPECT_EQ(replay({write("good.scn", "end 0.1\n"), "--\x1b[2J", "--out", out}), 2);
    EXPECT_EQ(err_, "axisprobe-replay: unknown option '--\\x1b[2J'\n" + std::string(usage_tail));
    EXPECT_EQ(out_, "");
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(Replay, OutEqualsDirAndDoubleDashAreAccepted) {
    const fs::path scenario = write("-odd.scn", "end 0.1\n");
    EXPECT_EQ(replay({"--out=" + (dir_ / "a").string(), scenario}), 3) << err_;
    EXPECT_TRUE(fs::exists(dir_ / "a" / "final.txt"));
    // After "--" a name that starts with '-' is the scenario.
    const fs::path here = fs::current_path();
    fs::current_path(dir_);
    EXPECT_EQ(replay({"--out", "b", "--", "-odd.scn"}), 3) << err_;
    fs::current_path(here);
    EXPECT_TRUE(fs::exists(dir_ / "b" / "final.txt"));
}

TEST_F(Replay, RefusedOrUnreadableScenariosWriteNothing) {
    const fs::path out = dir_ / "out";
    const fs::path bad = write("bad.scn", "end 1\n\nat 1 snap ../../escape\n");
    const fs::path late = write("late.scn", "at 0.5 snap early\nend 1\nat 1.5 snap late\n");
    const fs::path odd = write("odd\x1b]0;owned\x07.scn", "at 1 wiggle\n");
    const struct {
        fs::path scenario;
        std::string says;
    } cases[] = {
        {bad, bad.string() + ":3: a snapshot name is 1 to 64 letters, digits, '-' and '_', "
                             "not '../../escape'"},
        {late, late.string() + ":3: the event at 1.5 comes after the end of the run at 1 (line 2)"},
        {odd, (dir_ / "odd\\x1b]0;owned\\x07.scn").string() +
                  ":1: unknown event 'wiggle' (key, text, axis, button, snap, device, pad)"},
        {dir_ / "missing.scn",
         (dir_ / "missing.scn").string() + ": cannot read: No such file or directory"},
        {dir_, dir_.string() + ": cannot read: Is a directory"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(replay({c.scenario, "--out", out}), 2) << c.says;
        EXPECT_EQ(err_, c.says + "\n");
        EXPECT_FALSE(fs::exists(out)) << c.says;
    }
}

TEST_F(Replay, AScenarioThatDoesNotFitInMemoryIsRefusedNotCut) {
#ifdef AXISPROBE_ASAN
    GTEST_SKIP() << "the sanitizer's own address space does not fit a limit";
#else
    // A gigabyte that reads as NUL bytes, whose read would run out of memory long before
    // its refusal on line 1 could be reached.
    const fs::path big = dir_ / "big.scn";
    {
        const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
        ::close(fd);
    }
    EXPECT_EQ(replay({big, "--out", dir_ / "out"}, {Limit{RLIMIT_AS, rlim_t{256} << 20}}), 2);
    EXPECT_EQ(err_, big.string() + ": cannot read: Cannot allocate memory\n");
    EXPECT_FALSE(fs::exists(dir_ / "out"));
#endif
}

// The recording of a session killed while the stick moved: the recorded flat spot's
// session up to its last axis change, with no end line.
std::string killed_recording() {
    const std::string whole = read(fs::path(AXISPROBE_TEST_DATA) / ".." / "docs" / "scenarios" /
                                   "recorded-flat-spot.scn");
    const std::string last = "at 2.336019 axis x 180\n";
    const auto at = whole.find(last);
    return at == std::string::npos ? std::string() : whole.substr(0, at + last.size());
}

TEST_F(Replay, ARecordingCutAnywhereInItsLastLineReplaysItsWholeLinesOrNamesTheCut) {
    const std::string recording = killed_recording();
    ASSERT_GT(recording.size(), 60U);
    std::set<std::string> recorded_x;  // every count the recording holds for X
    for (std::size_t at = recording.find(" axis x "); at != std::string::npos;
         at = recording.find(" axis x ", at + 1)) {
        recorded_x.insert(recording.substr(at + 8, recording.find('\n', at) - at - 8));
    }

    // Every cut of the last 60 bytes, and the whole; each replays what its whole lines
    // hold, which a run of those lines alone shows.
    struct Cut {
        std::size_t size;
        std::size_t whole_lines;  // the size of the lines before the cut
        fs::path scenario;
        pid_t pid = -1;
    };
    std::vector<Cut> cuts;
    std::map<std::size_t, pid_t> references;  // by whole_lines
    for (std::size_t size = recording.size() - 60; size <= recording.size(); ++size) {
        Cut cut{size, recording.rfind('\n', size - 1) + 1,
                dir_ / ("cut-" + std::to_string(size) + ".scn")};
        write_text(cut.scenario, recording.substr(0, size));
        cuts.push_back(cut);
        if (!references.count(cut.whole_lines)) {
            const std::string name = "whole-" + std::to_string(cut.whole_lines);
            write(name + ".scn", recording.substr(0, cut.whole_lines));
            references[cut.whole_lines] = start(
                {(dir_ / (name + ".scn")).string(), "--out", (dir_ / name).string()}, {}, name);
        }
    }
    std::map<std::size_t, std::string> expected;
    for (const auto& [whole_lines, pid] : references) {
        const std::string name = "whole-" + std::to_string(whole_lines);
        const Ran ran = finish(pid, name);
        ASSERT_EQ(ran.status, 3) << ran.err;
        ASSERT_EQ(ran.err, "");
        expected[whole_lines] = read(dir_ / name / "final.txt");
        EXPECT_TRUE(recorded_x.count(measured_value(expected[whole_lines], "X AXIS")));
    }
    // A few at a time, so that a loaded machine is not swamped.
    constexpr std::size_t at_once = 8;
    for (std::size_t first = 0; first < cuts.size(); first += at_once) {
        const std::size_t last = std::min(cuts.size(), first + at_once);
        for (std::size_t i = first; i < last; ++i) {
            const std::string tag = "cut-" + std::to_string(cuts[i].size);
            cuts[i].pid =
                start({cuts[i].scenario.string(), "--out", (dir_ / tag).string()}, {}, tag);
        }
        for (std::size_t i = first; i < last; ++i) {
            const Cut& cut = cuts[i];
            const std::string tag = "cut-" + std::to_string(cut.size);
            const Ran ran = finish(cut.pid, tag);
            EXPECT_EQ(ran.status, 3) << tag << ": " << ran.err;
            const std::string final_text = read(dir_ / tag / "final.txt");
            EXPECT_EQ(final_text, expected[cut.whole_lines]) << tag;
            EXPECT_TRUE(recorded_x.count(measured_value(final_text, "X AXIS")))
                << tag << " replayed X at " << measured_value(final_text, "X AXIS");
            if (cut.whole_lines == cut.size) {
                EXPECT_EQ(ran.err, "") << tag;
            } else {
                const auto line_no =
                    std::count(recording.begin(), recording.begin() + static_cast<long>(cut.size),
                               '\n') +
                    1;
                EXPECT_EQ(ran.err,
                          cut.scenario.string() + ":" + std::to_string(line_no) +
                              ": warning: the last line has no newline, so the file "
                              "was cut short: the line is dropped: '" +
                              recording.substr(cut.whole_lines, cut.size - cut.whole_lines) +
                              "'\n");
            }
        }
    }
}

TEST_F(Replay, AKilledSessionLongerThanTheDefaultEndReplaysToItsLastEvent) {
    // The form a recording takes, up to the moment the program was killed at 700.5 s.
    std::string text =
        "clock 09:00:00.00\ncost poll_key 1\nat 0.36 key Enter\nat 0.37 axis y 128\n";
    for (int t = 1; t <= 700; t += 10) {
        text += "at " + std::to_string(t) + ".25 axis x " + std::to_string(100 + t % 150) + "\n";
    }
    text += "at 700.5 axis x 201\n";
    const fs::path out = dir_ / "out";
    EXPECT_EQ(replay({write("killed.scn", text), "--out", out}), 3) << err_;
    EXPECT_EQ(err_, "");
    const std::string log = read(out / "events.log");
    const auto last_line = log.rfind('\n', log.size() - 2) + 1;
    EXPECT_EQ(log.substr(last_line, 5), "701.5") << log.substr(last_line);
    EXPECT_EQ(log.substr(log.size() - 4), "end\n");
    EXPECT_EQ(measured_value(read(out / "final.txt"), "X AXIS"), "201");
}

TEST_F(Replay, AFolderOfOtherFilesIsRefusedWithNothingChanged) {
    // A project's folder, given as --out, and a scenario that names its files.
    const fs::path project = dir_ / "project";
    fs::create_directories(project);
    write_text(project / "CMakeLists.txt", "project(mine)\n");
    write_text(project / "notes.txt", "my notes\n");
    const fs::path scenario =
        write("names.scn", "end 1\nat 0.5 snap CMakeLists\nat 0.6 snap notes\n");
    EXPECT_EQ(replay({scenario, "--out", project}), 1);
    EXPECT_EQ(err_, "axisprobe-replay: the output folder " + project.string() +
                        " holds files that axisprobe-replay did not write (such as "
                        "'CMakeLists.txt'), which a scenario could replace: name a new or empty "
                        "folder, or one that axisprobe-replay wrote into before\n");
    EXPECT_EQ(files_of(project), (std::set<std::string>{"CMakeLists.txt", "notes.txt"}));
    EXPECT_EQ(read(project / "CMakeLists.txt"), "project(mine)\n");
    EXPECT_EQ(read(project / "notes.txt"), "my notes\n");

    // Relative to the working folder, as "--out ." in a project would be.
    const fs::path here = fs::current_path();
    fs::current_path(project);
    EXPECT_EQ(replay({scenario, "--out", "."}), 1);
    fs::current_path(here);
    EXPECT_EQ(files_of(project), (std::set<std::string>{"CMakeLists.txt", "notes.txt"}));

    // An empty folder is taken, and marked; a marker that is no file marks nothing.
    const fs::path empty = dir_ / "empty";
    fs::create_directories(empty);
    EXPECT_EQ(replay({scenario, "--out", empty}), 3) << err_;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(empty / marker)));
    const fs::path fake = dir_ / "fake";
    fs::create_directories(fake);
    fs::create_symlink(empty / marker, fake / marker);
    EXPECT_EQ(replay({scenario, "--out", fake}), 1);
    EXPECT_NE(err_.find("did not write (such as '.axisprobe-replay')"), std::string::npos) << err_;

    // A folder holding a report of its own is refused as well, the report left as it was.
    const fs::path mine = dir_ / "mine";
    fs::create_directories(mine);
    write_text(mine / "report.txt", "my report\n");
    EXPECT_EQ(replay({write("bare.scn", "end 0.1\n"), "--out", mine, "--report"}), 1);
    EXPECT_NE(err_.find(" holds files that axisprobe-replay did not write (such as "
                        "'report.txt')"),
              std::string::npos)
        << err_;
    EXPECT_EQ(files_of(mine), std::set<std::string>{"report.txt"});
    EXPECT_EQ(read(mine / "report.txt"), "my report\n");
}

TEST_F(Replay, WhatStandsInAnOutputFilesPlaceIsReplacedNeverWrittenThrough) {
    const fs::path scenario = write("title.scn", "end 1\nat 0.5 snap title\n");
    const std::vector<std::string> names = {"title.txt",  "title.png",  "final.txt",
                                            "final.png",  "events.log", "report.json",
                                            "report.txt", "report.png"};
    const auto plant = [&](const std::string& kind, const fs::path& out, const std::string& name,
                           const fs::path& outside) -> bool {
        const fs::path p = out / name;
        if (kind == "fifo") {
            return ::mkfifo(p.c_str(), 0666) == 0;
        }
        if (kind == "hard link") {
            fs::create_hard_link(outside, p);
        } else if (kind == "symbolic link") {
            fs::create_symlink(outside, p);
        } else if (kind == "device node") {
            // A full disk's node: a write through it would fail, or swallow everything.
            return ::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0;
        }
        return true;
    };
    int kinds_checked = 0;
    for (const std::string kind : {"fifo", "hard link", "symbolic link", "device node"}) {
        const fs::path out = dir_ / ("out-" + kind);
        ASSERT_EQ(replay({scenario, "--out", out, "--report"}), 3) << err_;  // the tool's folder
        bool planted = true;
        for (const std::string& name : names) {
            const fs::path outside = write("outside-" + name, "not to be touched\n");
            fs::remove(out / name);
            planted = planted && plant(kind, out, name, outside);
        }
        if (!planted) {
            continue;  // no device nodes for this user here
        }
        ++kinds_checked;
        EXPECT_EQ(replay({scenario, "--out", out, "--report"}), 3) << kind << ": " << err_;
        EXPECT_EQ(err_, "") << kind;
        for (const std::string& name : names) {
            EXPECT_EQ(read(dir_ / ("outside-" + name)), "not to be touched\n")
                << kind << " " << name;
            struct stat st {};
            ASSERT_EQ(::lstat((out / name).c_str(), &st), 0) << kind << " " << name;
            EXPECT_TRUE(S_ISREG(st.st_mode)) << kind << " " << name;
            EXPECT_EQ(st.st_nlink, 1U) << kind << " " << name;
        }
        EXPECT_EQ(read(out / "final.txt"),
                  run_scenario_text("end 1\nat 0.5 snap title\n").final_screen.text);
    }
    EXPECT_GE(kinds_checked, 3);
}

// Links planted at the next temporary names of an output file, as another user of a shared
// folder could plant them, are passed over, never written through.
TEST_F(Replay, ALinkPlantedAtATemporaryNameIsNeverFollowed) {
    const fs::path out = dir_ / "out";
    const session::FolderRules rules{
        "axisprobe-replay", marker, "test\n", "a test could replace", {}};
    const session::OutputFolder folder(out.string(), rules);
    // ".NAME.PID-N.part": this process's counter, read from a temporary file held open.
    long next = -1;
    {
        const session::OutputFile probe(folder, "probe.txt");
        for (const auto& e : fs::directory_iterator(out)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(".probe.txt.", 0) == 0) {
                next = std::stol(name.substr(name.find('-') + 1)) + 1;
            }
        }
    }
    ASSERT_GE(next, 0);
    const fs::path outside = write("outside.txt", "not to be touched\n");
    for (long n = next; n < next + 5; ++n) {
        fs::create_symlink(outside, out / (".x.txt." + std::to_string(::getpid()) + "-" +
                                           std::to_string(n) + ".part"));
    }
    folder.write_file("x.txt", "bytes\n");
    EXPECT_EQ(read(outside), "not to be touched\n");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out / "x.txt")));
    EXPECT_EQ(read(out / "x.txt"), "bytes\n");
}

TEST_F(Replay, AWriteThatFailsLeavesNoCutFileNorTheEarlierRunsEnd) {
    // The signal of the file-size limit is left as it comes: the tool itself turns it into
    // an ordinary write error. The first snapshot's text is about 4.5 KB.
    const fs::path scenario = write("title.scn", "end 1\nat 0.5 snap title\n");
    const Start limited{Limit{RLIMIT_FSIZE, 4096}};
    const fs::path fresh = dir_ / "fresh";
    EXPECT_EQ(replay({scenario, "--out", fresh}, limited), 1);
    EXPECT_EQ(err_, "axisprobe-replay: cannot write " + (fresh / "title.txt").string() +
                        ": File too large\n");
    EXPECT_EQ(files_of(fresh), std::set<std::string>{marker});

    // Into a folder with a whole run in it: its final screen and log go before the run, so
    // they cannot pass for this one's; its snapshot stays as it was.
    const fs::path used = dir_ / "used";
    ASSERT_EQ(replay({scenario, "--out", used}), 3) << err_;
    const std::string title = read(used / "title.txt");
    EXPECT_EQ(replay({scenario, "--out", used}, limited), 1);
    EXPECT_EQ(err_, "axisprobe-replay: cannot write " + (used / "title.txt").string() +
                        ": File too large\n");
    EXPECT_EQ(files_of(used), (std::set<std::string>{marker, "title.txt", "title.png"}));
    EXPECT_EQ(read(used / "title.txt"), title);

    // Without snapshots the final screen is what fails, and the log so far goes with it.
    const fs::path late = dir_ / "late";
    EXPECT_EQ(replay({write("bare.scn", "end 1\n"), "--out", late}, limited), 1);
    EXPECT_EQ(err_, "axisprobe-replay: cannot write " + (late / "final.txt").string() +
                        ": File too large\n");
    EXPECT_EQ(files_of(late), std::set<std::string>{marker});
}

TEST_F(Replay, AnOutputFolderThatCannotBeMadeIsRefusedBeforeTheRun) {
    const fs::path scenario = write("title.scn", "end 1\nat 0.5 snap title\n");
    write("file", "");
    for (const fs::path& out : {dir_ / "file", dir_ / "file" / "sub"}) {
        EXPECT_EQ(replay({scenario, "--out", out}), 1) << out;
        EXPECT_EQ(err_, "axisprobe-replay: cannot make the output folder " + out.string() +
                            ": Not a directory\n");
    }
    const fs::path odd = dir_ / "file" / "\x1b[2J";
    EXPECT_EQ(replay({scenario, "--out", odd}), 1);
    EXPECT_EQ(err_, "axisprobe-replay: cannot make the output folder " +
                        (dir_ / "file" / "\\x1b[2J").string() + ": Not a directory\n");
}

TEST_F(Replay, AReadOnlyFolderIsRefusedBeforeTheRun) {
    // Root may write anywhere, so the tool runs as nobody, from a folder of its own under
    // /tmp: the build's and the test's folders may be closed to that user.
    fs::path place = dir_;
    Start how;
    if (::geteuid() == 0) {
        char name[] = "/tmp/axisprobe-replay-read-only-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        place = name;
        fs::permissions(place, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
        fs::copy_file(AXISPROBE_REPLAY, place / "axisprobe-replay");
        how.program = (place / "axisprobe-replay").string();
        how.unprivileged = true;
    }
    write_text(place / "s.scn", "end 0.1\n");
    fs::permissions(place / "s.scn", fs::perms::owner_read | fs::perms::others_read);
    const fs::path out = place / "read-only";
    fs::create_directories(out);
    fs::permissions(out, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    const int status = replay({(place / "s.scn").string(), "--out", out}, how);
    fs::permissions(out, fs::perms::owner_all);
    if (place != dir_) {
        fs::remove_all(place);
    }
    if (status == 127 && how.unprivileged) {
        GTEST_SKIP() << "the user nobody cannot run a program from " << place;
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err_, "axisprobe-replay: cannot write into the output folder " + out.string() +
                        ": Permission denied\n");
}

TEST_F(Replay, HelpThatCannotBePrintedFails) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int full = ::open("/dev/full", O_WRONLY);
        if (full < 0 || ::dup2(full, 1) < 0) {
            ::_exit(126);
        }
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::execl(AXISPROBE_REPLAY, AXISPROBE_REPLAY, "--help", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 126) {
        GTEST_SKIP() << "no /dev/full here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

// A run longer than anyone waits for: about four days of real time at the monitor.
constexpr const char* endless = "end 999999999.999999\nat 0 key Enter\n";

TEST_F(Replay, MaxSecondsStopsAnEndlessRunWithItsFilesWhole) {
    const fs::path out = dir_ / "out";
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(replay({write("endless.scn", endless), "--out", out, "--max-seconds", "1"}), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(60));
    EXPECT_EQ(
        err_.rfind("axisprobe-replay: stopped after 1 s of real time (--max-seconds 1), at ", 0),
        0U)
        << err_;
    EXPECT_NE(err_.find(" s of the run's 999999999.999999 s; final.txt, final.png and "
                        "events.log show the run up to there\n"),
              std::string::npos)
        << err_;
    EXPECT_EQ(err_.find('\r'), std::string::npos);  // no progress line into a file
    EXPECT_EQ(files_of(out),
              (std::set<std::string>{marker, "final.txt", "final.png", "events.log"}));
    const std::string final_text = read(out / "final.txt");
    EXPECT_EQ(final_text.rfind("mode vga16 grid 80x60 ", 0), 0U);
    EXPECT_NE(final_text.find("Measured Value"), std::string::npos);
    const std::string png = read(out / "final.png");
    const auto picture = decode_png(std::vector<std::uint8_t>(png.begin(), png.end()));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 640);
    EXPECT_EQ(read(out / "events.log").rfind("0.000000 mode text\n", 0), 0U);
}

TEST_F(Replay, ASecondRunIntoAFolderInUseIsRefusedAndTheFirstKeepsItsFiles) {
    const fs::path out = dir_ / "out";
    const fs::path scenario = write("endless.scn", endless);
    const pid_t first = start({scenario, "--out", out, "--max-seconds", "3"}, {}, "first");
    // The first run is writing once its events.log is begun under its temporary name.
    const auto writing = [&] {
        std::error_code none;
        for (const auto& e : fs::directory_iterator(out, none)) {
            if (e.path().filename().string().rfind(".events.log.", 0) == 0) {
                return true;
            }
        }
        return false;
    };
    const auto began = std::chrono::steady_clock::now();
    while (!writing() && std::chrono::steady_clock::now() - began < std::chrono::seconds(60)) {
        ::usleep(10000);
    }
    ASSERT_TRUE(writing());
    EXPECT_EQ(replay({scenario, "--out", out, "--max-seconds", "3"}), 2);
    EXPECT_EQ(err_, "axisprobe-replay: another run is writing into the output folder " +
                        out.string() + ": wait for it to end, or name another folder\n");
    const Ran ran = finish(first, "first");
    EXPECT_EQ(ran.status, 1) << ran.err;
    EXPECT_EQ(ran.err.rfind("axisprobe-replay: stopped after 3 s", 0), 0U) << ran.err;
    EXPECT_EQ(files_of(out),
              (std::set<std::string>{marker, "final.txt", "final.png", "events.log"}));

    // Once it has ended the folder is free; only the tool's own temporary names go, never
    // a user's file that looks a little like one.
    write_text(out / ".notes.part", "mine\n");
    write_text(out / ".final.txt.12-3.part", "cut\n");
    EXPECT_EQ(replay({write("short.scn", "end 0.1\n"), "--out", out}), 3) << err_;
    EXPECT_EQ(files_of(out), (std::set<std::string>{marker, "final.txt", "final.png", "events.log",
                                                    ".notes.part"}));
}

// A message that cannot be written is no failure: the run goes on and its files are whole.
TEST_F(Replay, AMessageToAPipeWithoutAReaderLosesNothing) {
    Start gone;
    gone.no_reader = true;
    const fs::path cut = write("cut.scn", "end 1\nat 0.5 snap title");  // warned of first
    EXPECT_EQ(replay({cut, "--out", dir_ / "cut"}, gone), 3);
    EXPECT_EQ(files_of(dir_ / "cut"),
              (std::set<std::string>{marker, "final.txt", "final.png", "events.log"}));
    const fs::path stopped = dir_ / "stopped";  // told of last
    EXPECT_EQ(replay({write("endless.scn", endless), "--out", stopped, "--report", "--max-seconds",
                      "0.5"},
                     gone),
              1);
    EXPECT_EQ(files_of(stopped),
              (std::set<std::string>{marker, "final.txt", "final.png", "events.log", "report.json",
                                     "report.txt", "report.png"}));
}

// Runs the tool on a terminal of its own: its exit status and what the terminal showed.
std::pair<int, std::string> run_on_terminal(const std::vector<std::string>& args) {
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) {
        return {-1, "forkpty failed"};
    }
    if (pid == 0) {
        ::alarm(run_alarm_s);
        std::vector<char*> argv{const_cast<char*>(AXISPROBE_REPLAY)};
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(AXISPROBE_REPLAY, argv.data());
        ::_exit(127);
    }
    std::string shown;
    for (;;) {
        char buffer[4096];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) {
            break;  // EIO once the tool has closed the terminal
        }
        shown.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(master);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) {
        return {-1, shown};
    }
    return {wait_status(status), shown};
}

TEST_F(Replay, ALongRunShowsItsProgressOnATerminal) {
    const fs::path scenario = write("endless.scn", endless);
    const fs::path out = dir_ / "out";
    const auto [status, shown] = run_on_terminal({scenario, "--out", out, "--max-seconds", "3.5"});
    EXPECT_EQ(status, 1) << shown;

    // Drawn after two seconds, every quarter of a second or so, each over the last, and
    // wiped before the reason is printed, which then starts at the line's start.
    const auto stop = shown.find("axisprobe-replay: stopped after 3.5 s of real time");
    ASSERT_NE(stop, std::string::npos) << shown;
    const std::string progress = shown.substr(0, stop);
    const std::string head = "\raxisprobe-replay: ";
    std::size_t lines = 0;
    std::size_t line_end = 0;
    for (auto at = progress.find(head); at != std::string::npos; at = progress.find(head, at + 1)) {
        ++lines;
        line_end = progress.find('\r', at + 1);
        ASSERT_NE(line_end, std::string::npos) << progress;
        const std::string line = progress.substr(at + 1, line_end - at - 1);
        EXPECT_NE(line.find(" s of 999999999.9 s run, 0 snapshots written"), std::string::npos)
            << line;
    }
    EXPECT_GE(lines, 1U) << shown;
    EXPECT_LE(lines, 20U) << shown;
    const std::string wipe = progress.substr(line_end);
    EXPECT_EQ(wipe.find_first_not_of(' ', 1), wipe.size() - 1) << wipe;
    EXPECT_EQ(wipe.back(), '\r') << wipe;

    // A short run shows nothing on the terminal: it is over before a line would help.
    const auto [short_status, short_shown] =
        run_on_terminal({write("short.scn", "end 60\n"), "--out", dir_ / "short"});
    EXPECT_EQ(short_status, 3) << short_shown;
    EXPECT_EQ(short_shown, "");

    // And into a file, as long a run shows nothing but its end.
    EXPECT_EQ(replay({scenario, "--out", out, "--max-seconds", "2.5"}), 1);
    EXPECT_EQ(err_.rfind("axisprobe-replay: stopped after 2.5 s", 0), 0U) << err_;
    EXPECT_EQ(err_.find('\r'), std::string::npos) << err_;
}

TEST_F(Replay, SnapshotsAreWrittenAsTakenSoMemoryStaysFlat) {
#ifdef AXISPROBE_ASAN
    GTEST_SKIP() << "the sanitizer keeps freed memory a while";
#else
    // A thousand title snapshots hold about 135 MB; written one by one they need none of it.
    std::string text = "end 20\n";
    for (int i = 0; i < 1000; ++i) {
        text += "at " + std::to_string(i / 100) + "." + std::to_string(i % 100 / 10) +
                std::to_string(i % 10) + " snap s" + std::to_string(i) + "\n";
    }
    const fs::path out = dir_ / "out";
    ASSERT_EQ(replay({write("many.scn", text), "--out", out}), 3) << err_;
    EXPECT_EQ(files_of(out).size(), 2004U);
    EXPECT_LT(max_rss_kib_, 40 * 1024);
#endif
}

TEST_F(Replay, AMillionEventsAreHeldOnceAndTheLogNotAtAll) {
#ifdef AXISPROBE_ASAN
    GTEST_SKIP() << "the sanitizer's shadow memory and quarantine hide the figures";
#else
    // A recording's worth of axis changes: 24 MB of text. Held in the form the parser
    // gives, copied for the devices and sorted once more, they took 200 MB; held once,
    // about 85 MB.
    std::string text = "end 520\nat 0 key Enter\n";
    text.reserve(25'000'000);
    std::uint32_t random = 1;
    for (int i = 0; i < 1'000'000; ++i) {
        random = random * 1103515245U + 12345U;
        char line[64];
        std::snprintf(line, sizeof line, "at %d.%06d axis %c %u\n", i / 2000, i % 2000 * 500,
                      "xy"[i % 2], random >> 16 & 255U);
        text += line;
    }
    ASSERT_EQ(replay({write("million.scn", text), "--out", dir_ / "million"}), 3) << err_;
    EXPECT_LT(max_rss_kib_, 100 * 1024) << "a 24 MB scenario";

    // A run that faults and beeps four times a second logs about 190 bytes a virtual
    // second; 50,000 seconds of it (9.5 MB) cost no more than 10 do.
    const std::string faulting = "cost read_axis 0\nat 0 key Enter\n";
    ASSERT_EQ(replay({write("short.scn", faulting + "end 10\n"), "--out", dir_ / "short"}), 3)
        << err_;
    const long short_rss_kib = max_rss_kib_;
    ASSERT_EQ(replay({write("long.scn", faulting + "end 50000\n"), "--out", dir_ / "long"}), 3)
        << err_;
    EXPECT_GT(fs::file_size(dir_ / "long" / "events.log"), 9'000'000U);
    EXPECT_LT(max_rss_kib_, short_rss_kib + 3 * 1024)
        << "end 10: " << short_rss_kib << " KiB, end 50000: " << max_rss_kib_ << " KiB";
#endif
}

// The README's worn stick, replayed with its report: the three files are what the run's
// reads make in memory, the JSON is one value, and the words give the JSON's figures.
TEST_F(Replay, TheReportsThreeFilesAreWholeAndAgree) {
    const fs::path scenario =
        fs::path(AXISPROBE_TEST_DATA) / ".." / "docs" / "scenarios" / "worn-stick-report.scn";
    const fs::path out = dir_ / "out";
    ASSERT_EQ(replay({scenario, "--out", out, "--report"}), 3) << err_;
    EXPECT_EQ(err_, "");
    std::set<std::string> want = {marker, "final.txt", "final.png", "events.log"};
    want.insert(report_names.begin(), report_names.end());
    EXPECT_EQ(files_of(out), want);

    const std::string text = read(scenario);
    auto parsed = parse_scenario(text, scenario.string());
    ASSERT_TRUE(std::holds_alternative<Scenario>(parsed));
    report::ReportFeed feed;
    RunHooks hooks;
    hooks.input = &feed;
    const RunResult run = run_scenario(std::get<Scenario>(parsed), hooks);
    const report::Figures figures = feed.figures(run.end_time_us);
    const std::string json = read(out / "report.json");
    const std::string words = read(out / "report.txt");
    EXPECT_EQ(json, report::report_json(figures));
    EXPECT_EQ(words, report::report_text(figures));
    const std::string png = read(out / "report.png");
    const auto picture = decode_png(std::vector<std::uint8_t>(png.begin(), png.end()));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 640);
    EXPECT_EQ(picture->height, 480);
    EXPECT_EQ(picture->pixels, report::report_picture(figures).pixels);
    EXPECT_EQ(read(out / "final.txt"), run.final_screen.text);  // the report changed no step

    const auto read_json = report::testing::JsonReader(json).read();
    ASSERT_TRUE(read_json.has_value()) << json;
    const report::testing::Json& j = *read_json;
    // The words give one decimal where the JSON gives two.
    const auto same = [](double words_value, const report::testing::Json& v, const char* what) {
        EXPECT_NEAR(words_value, v.number(), 0.051) << what;
    };
    const auto numbers = [&](const std::string& label, std::size_t at_least) {
        std::vector<double> n = numbers_in(entry(words, label));
        EXPECT_GE(n.size(), at_least) << label << ": " << entry(words, label);
        n.resize(std::max(n.size(), at_least));
        return n;
    };
    const auto session = numbers("session", 3);
    same(session[0], j["duration_s"], "duration_s");
    same(session[1], j["passes"], "passes");
    same(session[2], j["passes_per_second"], "passes_per_second");
    for (const std::string axis : {"x", "y"}) {
        SCOPED_TRACE(axis);
        const std::string name = axis == "x" ? "X " : "Y ";
        const report::testing::Json& a = j["axes"][axis];
        const auto travel = numbers(name + "travel", 3);
        same(travel[0], a["min"], "min");
        same(travel[1], a["max"], "max");
        same(travel[2], a["range"], "range");
        if (a["gaps"].items.empty()) {
            EXPECT_EQ(entry(words, name + "gaps").rfind("none", 0), 0U) << words;
        } else {
            ASSERT_EQ(a["gaps"].items.size(), 1U);
            const auto gap = numbers(name + "gap", 2);
            same(gap[0], a["gaps"].items[0].items.at(0), "gap's first");
            same(gap[1], a["gaps"].items[0].items.at(1), "gap's last");
        }
        const auto rest = numbers(name + "rest", 2);
        same(rest[0], a["rest"]["centre"], "centre");
        same(rest[1], a["rest"]["periods"], "periods");
        same(numbers(name + "noise", 1)[0], a["rest"]["noise"], "noise");
        same(numbers(name + "drift", 1)[0], a["rest"]["drift"], "drift");
    }
    same(numbers("coverage", 1)[0], j["coverage_percent"], "coverage_percent");
    const auto circularity = numbers("circularity", 2);
    same(circularity[0], j["circularity"]["error_percent"], "error_percent");
    same(circularity[1], j["circularity"]["sectors"], "sectors");
    for (const std::string button : {"a", "b"}) {
        SCOPED_TRACE(button);
        const std::string label = button == "a" ? "button A" : "button B";
        const report::testing::Json& b = j["buttons"][button];
        const auto pressed = numbers(label, 2);
        same(pressed[0], b["presses"], "presses");
        same(pressed[1], b["shortest_ms"], "shortest_ms");
        if (b["bounces"].number() == 0) {
            EXPECT_NE(entry(words, label).find("no bounces"), std::string::npos);
        } else {
            ASSERT_GE(pressed.size(), 3U);
            same(pressed[2], b["bounces"], "bounces");
        }
    }
    // Not empty figures agreeing by chance: the flat spot and the chattering button.
    EXPECT_EQ(j["axes"]["x"]["gaps"].items.size(), 1U);
    EXPECT_GT(j["buttons"]["b"]["bounces"].number(), 0);

    // A later run without the report leaves none of this one's behind.
    ASSERT_EQ(replay({write("short.scn", "end 1\n"), "--out", out}), 3) << err_;
    EXPECT_EQ(files_of(out),
              (std::set<std::string>{marker, "final.txt", "final.png", "events.log"}));
}

// Without --max-seconds a run may last a day of scenario time; a longer one (a hostile
// scenario's end years away, or a recording's last event past a day) is refused before
// anything is made. Each program ends by itself at once, so an accepted run is quick.
TEST_F(Replay, ARunLongerThanADayNeedsMaxSeconds) {
    const struct {
        std::string text;
        std::vector<std::string> options;
        int status;
        std::string end;  // as the refusal shows it
    } cases[] = {
        {"end 86400\n", {}, 0, ""},
        {"end 86400.000001\n", {}, 2, "86400.000001"},
        {"end 999999999.999999\n", {}, 2, "999999999.999999"},
        {"at 90000 key Enter\n", {}, 2, "90001"},
        {"end 999999999.999999\n", {"--max-seconds", "30"}, 0, ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        const fs::path scenario =
            write("case" + std::to_string(++n) + ".scn", c.text + "display refuse grid 40x50\n");
        const fs::path out = dir_ / ("out" + std::to_string(n));
        std::vector<std::string> args{scenario, "--out", out};
        args.insert(args.end(), c.options.begin(), c.options.end());
        EXPECT_EQ(replay(args), c.status) << c.text << err_;
        if (c.status == 2) {
            EXPECT_EQ(err_, "axisprobe-replay: " + scenario.string() + ": its end at " + c.end +
                                " s is more than a day of scenario time away, which could take "
                                "days to run: give --max-seconds N to run it for at most N "
                                "seconds of real time\n")
                << c.text;
            EXPECT_FALSE(fs::exists(out)) << c.text;
        } else {
            EXPECT_EQ(err_, "") << c.text;
        }
    }
}

// A run stopped early reports the session up to there.
TEST_F(Replay, AStoppedRunsReportIsTheRunUpToThere) {
    const fs::path out = dir_ / "out";
    EXPECT_EQ(replay({write("endless.scn", "end 999999999.999999\nat 0 key Enter\n"), "--out", out,
                      "--report", "--max-seconds", "0.5"}),
              1);
    EXPECT_NE(err_.find("; final.txt, final.png, events.log and the report show the run up to "
                        "there\n"),
              std::string::npos)
        << err_;
    const auto j = report::testing::JsonReader(read(out / "report.json")).read();
    ASSERT_TRUE(j.has_value());
    EXPECT_GT((*j)["duration_s"].number(), 0);
    EXPECT_GT((*j)["passes"].number(), 0);
    EXPECT_NE(read(out / "report.txt").find("never answered"), std::string::npos);
    EXPECT_TRUE(fs::exists(out / "report.png"));
}

}  // namespace
}  // namespace axisprobe::harness
