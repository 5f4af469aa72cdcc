// axisprobe-replay itself: the files it writes, its exit statuses, its options and usage
// errors, scenarios it cannot read, output it cannot write, and the memory of a long run.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "harness/png_image.h"
#include "harness/run.h"

#if defined(__SANITIZE_ADDRESS__)
#define AXISPROBE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AXISPROBE_ASAN 1
#endif
#endif

namespace axisprobe::scripted {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view usage_tail =
    "usage: axisprobe-replay SCENARIO --out DIR\nTry 'axisprobe-replay --help' for more.\n";

struct Limit {
    int resource = 0;
    rlim_t value = 0;
};

// How the tool is started: with a resource limit, or (when the tests run as root, who may
// write anywhere) as the user nobody.
struct Start {
    std::optional<Limit> limit;
    bool unprivileged = false;
};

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
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // Runs the tool with these arguments (and a resource limit, if given); its standard
    // output goes to out_, its standard error to err_, its peak memory to max_rss_kib_.
    int replay(const std::vector<std::string>& args, const Start& start = {}) {
        const fs::path out = dir_ / "stdout";
        const fs::path err = dir_ / "stderr";
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (o < 0 || e < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) {
                ::_exit(127);
            }
            if (start.limit) {
                std::signal(SIGXFSZ, SIG_IGN);  // a write past the size limit fails instead
                const rlimit r{start.limit->value, start.limit->value};
                if (::setrlimit(start.limit->resource, &r) != 0) {
                    ::_exit(127);
                }
            }
            if (start.unprivileged && ::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
                ::_exit(127);
            }
            std::vector<char*> argv{const_cast<char*>(AXISPROBE_REPLAY)};
            for (const std::string& a : args) {
                argv.push_back(const_cast<char*>(a.c_str()));
            }
            argv.push_back(nullptr);
            ::execv(AXISPROBE_REPLAY, argv.data());
            ::_exit(127);
        }
        int status = 0;
        rusage usage{};
        if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid) {
            ADD_FAILURE() << "cannot run " << AXISPROBE_REPLAY;
            return -1;
        }
        out_ = read(out);
        err_ = read(err);
        max_rss_kib_ = usage.ru_maxrss;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::set<std::string> files_of(const fs::path& dir) {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) {
            names.insert(e.path().filename().string());
        }
        return names;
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
    EXPECT_EQ(files_of(out), (std::set<std::string>{"title.txt", "title.png", "final.txt",
                                                    "final.png", "events.log"}));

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

    // A second run into the same folder replaces its files.
    EXPECT_EQ(replay({write("title.scn", "end 2\nat 0.5 snap title\n"), "--out", out}), 3);
    EXPECT_NE(read(out / "events.log").find("2.000000 end"), std::string::npos);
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

TEST_F(Replay, HelpAndVersionGoToStandardOutput) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"scenario.scn", "--out", "x", "--help"}}) {
        EXPECT_EQ(replay(args), 0) << args.front();
        EXPECT_EQ(out_.rfind("usage: axisprobe-replay SCENARIO --out DIR\n", 0), 0U) << out_;
        EXPECT_NE(out_.find("--out=DIR"), std::string::npos);
        EXPECT_NE(out_.find("Exit status: 0"), std::string::npos);
        EXPECT_EQ(err_, "");
    }
    EXPECT_EQ(replay({"--version"}), 0);
    EXPECT_EQ(out_, "axisprobe-replay " AXISPROBE_VERSION "\n");
    EXPECT_EQ(err_, "");
    EXPECT_FALSE(fs::exists("x"));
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

TEST_F(Replay, UsageErrorsSayWhatIsWrong) {
    const std::string good = write("good.scn", "end 0.1\n");
    const std::string out = dir_ / "out";
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{}, "no scenario given"},
        {{"--out", out}, "no scenario given"},
        {{good}, "no output folder given (--out DIR)"},
        {{good, "--out"}, "--out needs the output folder after it"},
        {{good, "--out", ""}, "the output folder's name is empty"},
        {{good, "--out="}, "the output folder's name is empty"},
        {{good, "--out", out, "--out=" + out}, "--out is given twice"},
        {{good, good, "--out", out}, "one scenario at a time: '" + good + "' and '" + good +
                                         "' were given"},
        {{"", "--out", out}, "the scenario's name is empty"},
        {{good, "--verbose", "--out", out}, "unknown option '--verbose'"},
        {{good, "-o", out}, "unknown option '-o'"},
        {{good, "--output=" + out}, "unknown option '--output=" + out + "'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(replay(c.args), 2) << c.says;
        EXPECT_EQ(err_, "axisprobe-replay: " + c.says + "\n" + std::string(usage_tail));
        EXPECT_EQ(out_, "");
        EXPECT_FALSE(fs::exists(out)) << c.says;
    }
}

TEST_F(Replay, RefusedOrUnreadableScenariosWriteNothing) {
    const fs::path out = dir_ / "out";
    const fs::path bad = write("bad.scn", "end 1\n\nat 1 snap ../../escape\n");
    const fs::path late = write("late.scn", "at 0.5 snap early\nend 1\nat 1.5 snap late\n");
    const struct {
        fs::path scenario;
        std::string says;
    } cases[] = {
        {bad, bad.string() + ":3: a snapshot name is 1 to 64 letters, digits, '-' and '_', "
                             "not '../../escape'"},
        {late, late.string() + ":3: the event at 1.5 comes after the end of the run at 1 (line 2)"},
        {dir_ / "missing.scn", (dir_ / "missing.scn").string() +
                                   ": cannot read: No such file or directory"},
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

TEST_F(Replay, ASymbolicLinkInTheFolderIsRefusedByName) {
    const fs::path scenario = write("title.scn", "end 1\nat 0.5 snap title\n");
    for (const std::string name : {"title.txt", "title.png", "final.png", "events.log"}) {
        const fs::path out = dir_ / ("out-" + name);
        const fs::path outside = write("outside-" + name, "not to be touched\n");
        fs::create_directories(out);
        fs::create_symlink(outside, out / name);
        EXPECT_EQ(replay({scenario, "--out", out}), 1) << name;
        EXPECT_EQ(err_, "axisprobe-replay: cannot write " + (out / name).string() +
                            ": it is a symbolic link (refused)\n");
        EXPECT_EQ(read(outside), "not to be touched\n");
        EXPECT_TRUE(fs::is_symlink(out / name));
    }
}

TEST_F(Replay, OutputFailuresGiveTheSystemsReasonAndLeaveNoCutFile) {
    const fs::path scenario = write("title.scn", "end 1\nat 0.5 snap title\n");

    // A file too large for the limit: the first snapshot's text (about 4.5 KB).
    const fs::path limited = dir_ / "limited";
    EXPECT_EQ(replay({scenario, "--out", limited}, {Limit{RLIMIT_FSIZE, 4096}}), 1);
    EXPECT_EQ(err_, "axisprobe-replay: cannot write " + (limited / "title.txt").string() +
                        ": File too large\n");
    EXPECT_EQ(files_of(limited), std::set<std::string>{});

    // An output folder that cannot be made, before anything runs.
    write("file", "");
    for (const fs::path& out : {dir_ / "file", dir_ / "file" / "sub"}) {
        EXPECT_EQ(replay({scenario, "--out", out}), 1) << out;
        EXPECT_EQ(err_, "axisprobe-replay: cannot make the output folder " + out.string() +
                            ": Not a directory\n");
    }

    // A full disk, where this machine lets a test make /dev/full's device node.
    const fs::path full = dir_ / "full";
    fs::create_directories(full);
    const fs::path node = full / "final.txt";
    const int probe = ::mknod(node.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0
                          ? ::open(node.c_str(), O_WRONLY)
                          : -1;
    if (probe < 0) {
        GTEST_SKIP() << "no device node for a full disk here";
    }
    ::close(probe);
    EXPECT_EQ(replay({scenario, "--out", full}), 1);
    EXPECT_EQ(err_, "axisprobe-replay: cannot write " + (full / "final.txt").string() +
                        ": No space left on device\n");
    EXPECT_EQ(files_of(full), (std::set<std::string>{"title.txt", "title.png"}));
}

TEST_F(Replay, AReadOnlyFolderIsRefusedBeforeTheRun) {
    const fs::path out = dir_ / "read-only";
    fs::create_directories(out);
    fs::permissions(out, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    EXPECT_EQ(replay({write("s.scn", "end 0.1\n"), "--out", out}, {.limit = std::nullopt, .unprivileged = true}), 1);
    EXPECT_EQ(err_, "axisprobe-replay: cannot write into the output folder " + out.string() +
                        ": Permission denied\n");
    fs::permissions(out, fs::perms::owner_all);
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
    EXPECT_EQ(files_of(out).size(), 2003U);
    EXPECT_LT(max_rss_kib_, 40 * 1024);
#endif
}

}  // namespace
}  // namespace axisprobe::scripted
