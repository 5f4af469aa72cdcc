// How a Windows program meets its console, over fake calls: which streams it takes the
// parent's console for, what it leaves where the caller sent it, whether its errors are
// seen, and the code page it switches and gives back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/console_start.h"

namespace axisprobe::system::console {
namespace {

// A process's standard handles as a test sets them, and the calls the start made.
struct FakeProcess {
    bool output_given = false;
    bool errors_given = false;
    bool output_console = false;  // the handle given is a console
    bool errors_console = false;
    // What attach_to_parent answers. The attempt is recorded in calls either way.
    bool parent_has_console = false;
    // When false, a reopened stream stays a non-console, as if the console had been taken but
    // could not be opened.
    bool reopen_works = true;
    unsigned code_page = 850;
    // Holds only the calls that act, in order. The questions (given, is_console, output_code_page)
    // leave no entry, so start may ask them freely without upsetting an expected list.
    std::vector<std::string> calls;

    // The lambdas hold this object's address, so it must outlive the Calls it returns, and a
    // copied FakeProcess needs its own fake() to record into its own list.
    Calls fake() {
        Calls c;
        c.given = [this](Stream s) { return s == Stream::output ? output_given : errors_given; };
        c.attach_to_parent = [this] {
            calls.push_back("attach");
            return parent_has_console;
        };
        c.reopen_on_console = [this](Stream s) {
            calls.push_back(s == Stream::output ? "reopen output" : "reopen errors");
            // A successful reopen changes what is_console answers afterwards. On failure the
            // answer stays false, which is why that case expects unseen errors and no code page
            // call.
            if (reopen_works) {
                (s == Stream::output ? output_console : errors_console) = true;
            }
            return reopen_works;
        };
        c.is_console = [this](Stream s) {
            return s == Stream::output ? output_console : errors_console;
        };
        c.output_code_page = [this] { return code_page; };
        c.set_output_code_page = [this](unsigned page) {
            calls.push_back("code page " + std::to_string(page));
            // Kept, so a later output_code_page reports the new page as a real console would.
            code_page = page;
            return true;
        };
        return c;
    }
};

TEST(ConsoleStart, AWindowedProgramTakesItsParentsConsoleOnlyForWhatItWasNotGiven) {
    struct Case {
        const char* what;
        bool output_given, errors_given, parent_has_console, reopen_works;
        std::vector<std::string> calls;
        bool errors_seen;
        // 0 means that no page was switched and there is nothing to give back.
        unsigned code_page_before;
    };
    // Each row gives the four inputs in the order of the fields, then the expected results. With
    // errors sent to a file from a console, only the output is reopened, yet errors_seen is true
    // because the file receives them. With both redirected, not even "attach" is expected,
    // although the parent has a console.
    const std::vector<Case> cases = {
        {"from a console, nothing redirected",
         false,
         false,
         true,
         true,
         {"attach", "reopen output", "reopen errors", "code page 65001"},
         true,
         850},
        {"from Explorer: no console to take", false, false, false, true, {"attach"}, false, 0},
        {"output to a file, errors to the console",
         true,
         false,
         true,
         true,
         {"attach", "reopen errors", "code page 65001"},
         true,
         850},
        {"errors to a file, output to the console",
         false,
         true,
         true,
         true,
         {"attach", "reopen output", "code page 65001"},
         true,
         850},
        {"both redirected: no console is taken", true, true, true, true, {}, true, 0},
        {"from Explorer with errors to a file", false, true, false, true, {"attach"}, true, 0},
        {"the console taken but not reopened",
         false,
         false,
         true,
         false,
         {"attach", "reopen output", "reopen errors"},
         false,
         0},
    };
    for (const Case& c : cases) {
        // A new process for each case, so that calls starts empty and the code page is 850 again.
        FakeProcess process;
        process.output_given = c.output_given;
        process.errors_given = c.errors_given;
        process.parent_has_console = c.parent_has_console;
        process.reopen_works = c.reopen_works;
        const Start start = console::start(Console::parent, process.fake());
        EXPECT_EQ(process.calls, c.calls) << c.what;
        // Worked out from the inputs: attached needs a parent console and at least one stream not
        // given. It stays true when reopening fails, as in the last case, because the console was
        // still taken.
        EXPECT_EQ(start.attached, c.parent_has_console && !(c.output_given && c.errors_given))
            << c.what;
        EXPECT_EQ(start.errors_seen, c.errors_seen) << c.what;
        EXPECT_EQ(start.code_page_before, c.code_page_before) << c.what;
    }
}

TEST(ConsoleStart, AConsoleProgramKeepsItsStreamsAndShowsUtf8) {
    FakeProcess process;
    process.output_given = process.errors_given = true;
    process.output_console = process.errors_console = true;
    // A parent console is on offer, so the missing "attach" below shows that Console::own doesn't
    // try for it.
    process.parent_has_console = true;
    const Start start = console::start(Console::own, process.fake());
    EXPECT_EQ(process.calls, std::vector<std::string>{"code page 65001"});
    EXPECT_FALSE(start.attached);
    EXPECT_TRUE(start.errors_seen);
    EXPECT_EQ(start.code_page_before, 850u);

    // A console already in UTF-8 is left as it is, and there is nothing to give back.
    FakeProcess utf8 = process;
    // The copy brought along the call recorded by the first start, which would make the empty
    // check below fail.
    utf8.calls.clear();
    utf8.code_page = utf8_code_page;
    EXPECT_EQ(console::start(Console::own, utf8.fake()).code_page_before, 0u);
    EXPECT_TRUE(utf8.calls.empty());
}

}  // namespace
}  // namespace axisprobe::system::console
