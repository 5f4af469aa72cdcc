// axisprobe-replay --compare run on recordings: a worn session against the same stick
// cleaned (a scenario of a few lines each), a report against its own recording, the
// reports lying in the output folder kept, and inputs that are not reports refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "compare/json_reader.h"
#include "picture/png_image.h"

namespace axisprobe::compare {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A session as the recorder writes one: a rest, a slow sweep of each axis, two rounds of
// the gate, a rest, five presses of A. Worn, X's track skips counts 181 to 186 and its rest
// wanders over five counts; and A chatters.
std::string session(bool worn) {
    std::ostringstream s;
    s << "clock 10:00:00.00\ncost poll_key 1\nat 0.1 axis x 128\nat 0.1 axis y 127\n"
         "at 0.4 key Enter\n";
    double t = 0.5;
    const auto at = [&](double dt) {
        t += dt;
        s << "at " << std::fixed << t;
        return " ";
    };
    const auto rest = [&](double seconds) {
        for (int i = 0; t < seconds; ++i) {
            const int wander = worn ? (i * 7) % 5 - 2 : -(i % 2);
            s << at(0.02) << "axis x " << 128 + wander << "\n";
        }
    };
    rest(2.5);
    for (const char axis : {'x', 'y'}) {
        const auto sweep = [&](int from, int to) {
            for (int c = from; c != to; c += from < to ? 1 : -1) {
                if (!(worn && axis == 'x' && c > 180 && c < 187)) {
                    s << at(0.012) << "axis " << axis << " " << c << "\n";
                }
            }
        };
        sweep(128, 0);
        sweep(0, 255);
        sweep(255, 128);
    }
    for (int i = 0; i <= 300; ++i) {
        const double a = 2 * std::numbers::pi * i / 150;
        s << at(0.01) << "axis x " << std::lround(127.5 + 127 * std::cos(a)) << "\n";
        s << at(0.002) << "axis y " << std::lround(127.5 + 127 * std::sin(a)) << "\n";
    }
    s << at(0.01) << "axis x 128\n" << at(0.01) << "axis y 127\n";
    rest(t + 2);
    for (int i = 0; i < 5; ++i) {
        s << at(0.3) << "button a down\n";
        if (worn && i % 2 == 1) {
            s << at(0.004) << "button a up\n" << at(0.003) << "button a down\n";
        }
        s << at(0.1) << "button a up\n";
    }
    s << "end " << t + 1 << "\n";
    return s.str();
}

class CompareRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("compare-run-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(dir_ / "worn.scn") << session(true);
        std::ofstream(dir_ / "clean.scn") << session(false);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The tool's exit status; its standard error in err_.
    int run(const std::string& args) {
        const fs::path err = dir_ / "stderr";
        const int status = std::system(
            (std::string(AXISPROBE_REPLAY) + " " + args + " 2> " + err.string()).c_str());
        err_ = read(err);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    Json json(const fs::path& p) {
        const std::string text = read(p);
        auto j = JsonReader(text).read();
        EXPECT_TRUE(j) << text;
        return j.value_or(Json{});
    }

    static std::string change(const Json& compared, const std::string& label) {
        for (const Json& row : compared["figures"].items) {
            if (row["label"].text == label) {
                return row["change"].text;
            }
        }
        return "<none>";
    }

    fs::path dir_;
    std::string err_;
};

TEST_F(CompareRun, CleaningTheStickShowsWhatGotBetter) {
    const fs::path out = dir_ / "out";
    ASSERT_EQ(run("--compare " + (dir_ / "worn.scn").string() + " " +
                  (dir_ / "clean.scn").string() + " --out " + out.string()),
              0)
        << err_;
    EXPECT_EQ(err_, "");
    const Json c = json(out / "compare.json");
    for (const char* label : {"X gaps", "X never read", "X noise", "button A bounces"}) {
        EXPECT_EQ(change(c, label), "better") << label << "\n" << read(out / "compare.txt");
    }
    EXPECT_EQ(change(c, "Y noise"), "same");
    // The chattering button's fault went, the worn gap's too.
    const auto verdict = [&](const std::string& code, const char* member, const char* which) {
        for (const Json& row : c["verdicts"].items) {
            if (row["code"].text == code && row[member].text == which) {
                return row["change"].text;
            }
        }
        return std::string("<none>");
    };
    EXPECT_EQ(verdict("bounce", "button", "a"), "better") << read(out / "compare.txt");
    EXPECT_EQ(verdict("button_clean", "button", "a"), "new");
    EXPECT_EQ(c["worse"].text, "0") << read(out / "compare.txt");
    const std::string words = read(out / "compare.txt");
    EXPECT_NE(words.find("X gaps                 2 -> 0: better\n"), std::string::npos) << words;
    const std::string png = read(out / "compare.png");
    const auto picture = session::decode_png(std::vector<std::uint8_t>(png.begin(), png.end()));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 640);
    EXPECT_EQ(picture->height, 480);
    // The better lines stand in light green at the top of the table.
    int green = 0;
    for (const std::uint8_t p : picture->pixels) {
        green += p == 10 ? 1 : 0;
    }
    EXPECT_GT(green, 200);
}

// A report against its own recording, into the folder that holds the report: everything the
// same, and the report and the replay's other files left where they are.
TEST_F(CompareRun, AReportAgainstItsRecordingIsTheSameAndStays) {
    const fs::path worn = dir_ / "worn";
    ASSERT_EQ(run((dir_ / "worn.scn").string() + " --out " + worn.string() + " --report"), 3)
        << err_;
    ASSERT_EQ(run("--compare " + (worn / "report.json").string() + " " +
                  (dir_ / "worn.scn").string() + " --out " + worn.string()),
              0)
        << err_;
    const Json c = json(worn / "compare.json");
    EXPECT_EQ(c["better"].text, "0");
    EXPECT_EQ(c["worse"].text, "0");
    EXPECT_EQ(c["changed"].text, "0");
    EXPECT_FALSE(c["verdicts"].items.empty());
    EXPECT_EQ(c["same"].text,
              std::to_string(c["figures"].items.size() + c["verdicts"].items.size()));
    for (const char* kept :
         {"report.json", "report.txt", "report.png", "final.txt", "events.log"}) {
        EXPECT_TRUE(fs::exists(worn / kept)) << kept;
    }
}

TEST_F(CompareRun, WhatIsNotAReportIsRefusedNamingWhichAndWhy) {
    std::ofstream(dir_ / "notes.txt") << "clean the pot first\n";
    std::ofstream(dir_ / "other.json") << "{\"name\": \"pad\"}\n";
    const std::string clean = (dir_ / "clean.scn").string();
    const struct {
        std::string args;
        std::string says;
    } cases[] = {
        {(dir_ / "notes.txt").string() + " " + clean,
         "BEFORE " + (dir_ / "notes.txt").string() + ": neither a report.json nor a recording: "},
        {clean + " " + (dir_ / "other.json").string(),
         "AFTER " + (dir_ / "other.json").string() + ": not a report: it has no \"duration_s\""},
        {clean + " " + (dir_ / "missing.json").string(),
         (dir_ / "missing.json").string() + ": cannot read: "},
    };
    for (const auto& c : cases) {
        const fs::path out = dir_ / "out";
        EXPECT_EQ(run("--compare " + c.args + " --out " + out.string()), 2) << c.args;
        EXPECT_EQ(err_.rfind("axisprobe-replay: ", 0), 0u) << err_;
        EXPECT_NE(err_.find(c.says), std::string::npos) << err_;
        EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << err_;
        EXPECT_FALSE(fs::exists(out)) << "nothing is written for a refusal";
    }
}

}  // namespace
}  // namespace axisprobe::compare
