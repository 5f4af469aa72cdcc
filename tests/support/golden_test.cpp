// The golden comparison itself: what a mismatch reports and leaves to look at, and that a
// match clears what an earlier mismatch left.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "golden.h"

namespace axisprobe::testing {
namespace {

namespace fs = std::filesystem;

// A golden folder and an actual folder of the test's own, and the comparison mode whatever
// the environment says (scripts/update-goldens runs every test with it set).
class GoldenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // compare_golden reads this variable on each call. Left at "1", it would rewrite the
        // goldens and return an empty string, and the mismatch tests would get no message.
        unsetenv("AXISPROBE_UPDATE_GOLDEN");
        const fs::path root = fs::path(AXISPROBE_TEST_OUTPUT) / "golden-test" /
                              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A run that stopped before TearDown may have left files here, and a stale NAME.actual
        // file would upset the checks that none exists.
        fs::remove_all(root);
        folders = {root / "committed", root / "actual"};
        // Only this folder is made here, because commit() opens its files directly and an ofstream
        // creates no folders. The actual folder appears when compare_golden writes its first
        // mismatch.
        fs::create_directories(folders.committed);
        snap.text = "mode vga16\ntext\n01|ab|\n";
        snap.width = 4;
        snap.height = 2;
        // Row by row, 4 x 2 pixels, each holding its own index, so a reported value also tells its
        // position.
        snap.picture = {0, 1, 2, 3, 4, 5, 6, 7};
    }
    void TearDown() override { fs::remove_all(folders.committed.parent_path()); }

    // Writes the golden pair without compare_golden's update mode, replacing an earlier pair. The
    // picture is encoded at the snapshot's size, so it needs 8 entries and can differ only in its
    // pixels.
    void commit(const std::string& text, const std::vector<std::uint8_t>& picture) {
        std::ofstream(folders.committed / "screen.txt", std::ios::binary) << text;
        const auto png = session::encode_png(snap.width, snap.height, picture);
        std::ofstream(folders.committed / "screen.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
    }
    // A file that can't be opened reads as an empty string, so a missing one fails the comparison
    // with snap.text instead of throwing.
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    GoldenFolders folders;
    harness::Snapshot snap;
};

TEST_F(GoldenTest, ADifferentTextNamesItsFirstLineAndLeavesTheRunsText) {
    commit("mode vga16\ntext\n01|ax|\n", snap.picture);
    const std::string message = compare_golden("screen", snap, GoldenParts::text, folders);
    const fs::path actual = folders.actual / "screen.actual.txt";
    EXPECT_NE(message.find("screen.txt, line 3: golden \"01|ax|\", got \"01|ab|\""),
              std::string::npos)
        << message;
    EXPECT_NE(message.find(actual.string()), std::string::npos) << message;
    EXPECT_EQ(read(actual), snap.text);
    // commit() wrote a golden picture too, but with GoldenParts::text it is neither compared nor
    // written out.
    EXPECT_FALSE(fs::exists(folders.actual / "screen.actual.png")) << "a text-only golden";
}

TEST_F(GoldenTest, ADifferentPixelNamesItAndLeavesBothTextAndPicture) {
    // Index 6 holds 9 instead of 6: 6 % 4 = 2 and 6 / 4 = 1 give pixel (2, 1). The text has to
    // match, since a text difference is reported before the picture is looked at.
    commit(snap.text, {0, 1, 2, 3, 4, 5, 9, 7});
    const std::string message =
        compare_golden("screen", snap, GoldenParts::text_and_picture, folders);
    EXPECT_NE(message.find("screen.png, pixel (2, 1): golden 9, got 6"), std::string::npos)
        << message;
    const fs::path txt = folders.actual / "screen.actual.txt";
    const fs::path png = folders.actual / "screen.actual.png";
    EXPECT_NE(message.find(txt.string()), std::string::npos) << message;
    EXPECT_NE(message.find(png.string()), std::string::npos) << message;
    EXPECT_EQ(read(txt), snap.text);
    const std::string bytes = read(png);
    const auto written = session::decode_png(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->pixels, snap.picture);
}

TEST_F(GoldenTest, AMatchClearsWhatAnEarlierMismatchLeft) {
    commit(snap.text, {7, 7, 7, 7, 7, 7, 7, 7});
    // Asserted, because the final checks would prove nothing if no files had been left to clear.
    ASSERT_NE(compare_golden("screen", snap, GoldenParts::text_and_picture, folders), "");
    ASSERT_TRUE(fs::exists(folders.actual / "screen.actual.png"));
    commit(snap.text, snap.picture);
    EXPECT_EQ(compare_golden("screen", snap, GoldenParts::text_and_picture, folders), "");
    EXPECT_FALSE(fs::exists(folders.actual / "screen.actual.txt"));
    EXPECT_FALSE(fs::exists(folders.actual / "screen.actual.png"));
}

TEST_F(GoldenTest, AMissingGoldenFailsAndSaysHowToWriteIt) {
    // Nothing was committed under this name, so the existence check answers before any line is
    // compared.
    const std::string message = compare_golden("absent", snap, GoldenParts::text, folders);
    EXPECT_NE(message.find("absent.txt is missing (AXISPROBE_UPDATE_GOLDEN=1 writes it)"),
              std::string::npos)
        << message;
    EXPECT_EQ(read(folders.actual / "absent.actual.txt"), snap.text);
}

TEST_F(GoldenTest, TheUpdateModeWritesTheGoldensInstead) {
    setenv("AXISPROBE_UPDATE_GOLDEN", "1", 1);
    EXPECT_EQ(compare_golden("screen", snap, GoldenParts::text_and_picture, folders), "");
    // Needed before the second comparison, which would otherwise write again and return an empty
    // string without comparing. In comparison mode it proves that the written text and picture
    // read back as equal.
    unsetenv("AXISPROBE_UPDATE_GOLDEN");
    EXPECT_EQ(read(folders.committed / "screen.txt"), snap.text);
    EXPECT_EQ(compare_golden("screen", snap, GoldenParts::text_and_picture, folders), "");
}

}  // namespace
}  // namespace axisprobe::testing
