// The console start's decisions, over the calls given to it.
#include "system/console_start.h"

namespace axisprobe::system::console {

// Asks first which streams were given, then attaches and reopens only those that were not: with
// output sent to a file and no error handle, only errors is reopened. The console check comes
// after that, so a stream just reopened counts.
Start start(Console console, const Calls& calls) {
    Start result;
    const bool output_given = calls.given(Stream::output);
    const bool errors_given = calls.given(Stream::errors);
    bool errors_reopened = false;
    if (console == Console::parent && (!output_given || !errors_given) &&
        calls.attach_to_parent()) {
        result.attached = true;
        if (!output_given) {
            calls.reopen_on_console(Stream::output);
        }
        if (!errors_given) {
            errors_reopened = calls.reopen_on_console(Stream::errors);
        }
    }
    result.errors_seen = errors_given || errors_reopened;
    if (calls.is_console(Stream::output) || calls.is_console(Stream::errors)) {
        const unsigned before = calls.output_code_page();
        // code_page_before stays 0 when the page is already 65001 or the switch fails, so there is
        // nothing to give back.
        if (before != utf8_code_page && calls.set_output_code_page(utf8_code_page)) {
            result.code_page_before = before;
        }
    }
    return result;
}

}  // namespace axisprobe::system::console
