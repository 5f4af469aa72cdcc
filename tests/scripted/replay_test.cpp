// axisprobe-replay itself: the files it writes, its exit statuses, and that a refused
// scenario or bad arguments write nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "harness/png_image.h"
#include "harness/run.h"

namespace axisprobe::scripted {
namespace {

namespace fs = std::filesystem;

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
    // Runs the tool with the given arguments; stderr goes to err_.
    int replay(const std::string& args) {
        const fs::path err = dir_ / "stderr";
        const std::string command = std::string("'") + AXISPROBE_REPLAY + "' " + args + " 2>'" +
                                    err.string() + "'";
        const int status = std::system(command.c_str());
        err_ = read(err);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string quote(const fs::path& p) { return "'" + p.string() + "'"; }

    fs::path dir_;
    std::string err_;
};

TEST_F(Replay, WritesSnapshotsFinalScreenAndEventsLog) {
    const std::string text = "end 1\nat 0.5 snap title\n";
    const fs::path out = dir_ / "out" / "nested";  // created, parents and all
    EXPECT_EQ(replay(quote(write("title.scn", text)) + " --out " + quote(out)), 3) << err_;

    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(out)) {
        names.insert(e.path().filename().string());
    }
    EXPECT_EQ(names, (std::set<std::string>{"title.txt", "title.png", "final.txt", "final.png",
                                            "events.log"}));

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
}

TEST_F(Replay, ExitsZeroWhenTheProgramEndsByItself) {
    const fs::path out = dir_ / "out";
    EXPECT_EQ(replay("--out " + quote(out) + " " +
                     quote(write("refuse.scn", "display refuse grid 40x50\n"))),
              0)
        << err_;
    EXPECT_EQ(read(out / "events.log").substr(read(out / "events.log").rfind("0.000000 ")),
              "0.000000 exit 0\n");
    const std::string png = read(out / "final.png");
    const auto picture = decode_png(std::vector<std::uint8_t>(png.begin(), png.end()));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 640);
    EXPECT_EQ(picture->height, 200);
}

TEST_F(Replay, RefusalsAndBadArgumentsWriteNothing) {
    const fs::path out = dir_ / "out";
    const fs::path bad = write("bad.scn", "end 1\n\nat 1 snap ../../escape\n");
    EXPECT_EQ(replay(quote(bad) + " --out " + quote(out)), 2);
    EXPECT_EQ(err_, bad.string() + ":3: a snapshot name is 1 to 64 letters, digits, '-' and '_', "
                                   "not '../../escape'\n");
    EXPECT_FALSE(fs::exists(out));

    const fs::path good = write("good.scn", "end 0.1\n");
    for (const std::string& args : {
             std::string(""),
             quote(good),
             "--out " + quote(out),
             quote(good) + " --out",
             quote(good) + " " + quote(good) + " --out " + quote(out),
             quote(good) + " --out " + quote(out) + " --out " + quote(out),
             quote(good) + " --verbose --out " + quote(out),
             quote(dir_ / "missing.scn") + " --out " + quote(out),
             quote(dir_) + " --out " + quote(out),  // a folder is not a scenario
         }) {
        EXPECT_EQ(replay(args), 2) << args;
        EXPECT_FALSE(err_.empty()) << args;
        EXPECT_FALSE(fs::exists(out)) << args;
    }
}

}  // namespace
}  // namespace axisprobe::scripted
