// A program's last resort: whatever escapes ends it with one line and status 1.
#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <stdexcept>

#include "machine/last_resort.h"

namespace axisprobe::live {
namespace {

TEST(LastResort, AnEscapedFaultIsOneLineAndStatusOne) {
    struct Case {
        void (*escape)();
        const char* line;
    };
    // The newline in a message becomes a space, which keeps the report to one line, and the byte
    // 0x1b is written out as \x1b. An int has no what() to quote, so 42 gets fixed words.
    const Case cases[] = {
        {[] { throw std::runtime_error("row outside the text window"); },
         "axisprobe: stopped: row outside the text window\n"},
        {[] { throw std::runtime_error("two\nlines"); }, "axisprobe: stopped: two lines\n"},
        {[] { throw std::runtime_error("file \x1b[2J.scn"); },
         "axisprobe: stopped: file \\x1b[2J.scn\n"},
        {[] { throw std::bad_alloc(); }, "axisprobe: stopped: std::bad_alloc\n"},
        {[] { throw 42; }, "axisprobe: stopped: an unknown fault\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream errors;
        EXPECT_EQ(run_to_the_end("axisprobe", errors,
                                 [&] {
                                     c.escape();
                                     // Not reached, because each escape in the table throws; it
                                     // gives the lambda its int return type.
                                     return 0;
                                 }),
                  1)
            << c.line;
        EXPECT_EQ(errors.str(), c.line);
    }
}

// The replay's words, escaped the same way.
TEST(LastResort, EachProgramSaysWhatHappenedInItsOwnWords) {
    std::ostringstream errors;
    // The last argument takes the place of "stopped", the word used when it is left out.
    EXPECT_EQ(run_to_the_end(
                  "axisprobe-replay", errors,
                  []() -> int { throw std::runtime_error("bad \x1b[2J\nname"); }, "the run failed"),
              1);
    EXPECT_EQ(errors.str(), "axisprobe-replay: the run failed: bad \\x1b[2J name\n");
}

TEST(LastResort, AStatusThatIsReturnedPassesThrough) {
    std::ostringstream errors;
    // A status of 2 is a result and not a fault: it comes back unchanged, and nothing is written
    // to the stream.
    EXPECT_EQ(run_to_the_end("axisprobe", errors, [] { return 2; }), 2);
    EXPECT_EQ(errors.str(), "");
}

}  // namespace
}  // namespace axisprobe::live
