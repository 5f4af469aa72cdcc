// Standard error shown in message boxes, for a program whose standard error no one would
// see (on Windows, a windowed program started from Explorer, a shortcut or a file dropped
// on it). Plain code that takes what is written to std::cerr and hands it to a function
// that shows it (SDL's message box in the live program, a fake in the tests).
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace axisprobe::system {

enum class BoxKind {
    waits,    // the program waits until it is closed: its refusals, failures at the end
    goes_on,  // the session goes on while it shows: a warning in the middle of a session
};

using ShowBox = std::function<void(const std::string& text, BoxKind kind)>;

// While one lives, std::cerr's text is collected instead of written. Outside a session it
// is kept and shown in one box when the program ends (when this ends), so that a refusal
// and the usage after it read as one; during a session (between session_begins and
// session_ends, which the window calls) each message is shown once its line is complete,
// in a box that does not stop the session.
class ErrorBoxes {
public:
    explicit ErrorBoxes(ShowBox show);
    // Shows what is still kept, and gives std::cerr its own stream back.
    ~ErrorBoxes();
    ErrorBoxes(const ErrorBoxes&) = delete;
    ErrorBoxes& operator=(const ErrorBoxes&) = delete;

    // Whether one lives, and the window's calls to it (nothing when none lives).
    static void session_begins();
    static void session_ends();

    class Collector;

private:
    std::unique_ptr<Collector> collector_;
};

}  // namespace axisprobe::system
