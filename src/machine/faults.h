// Faults: the exceptions raised by an operation that cannot go on, and the program's end.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace axisprobe {

enum class FaultKind : std::uint8_t { display, arithmetic };

// Base of every fault that goes to the program's fault handler.
class Fault : public std::runtime_error {
public:
    Fault(FaultKind kind, const char* what) : std::runtime_error(what), kind_(kind) {}
    FaultKind kind() const { return kind_; }

private:
    FaultKind kind_;
};

// The display cannot do what is asked: a mode or grid it cannot give, a row outside
// the text window, an image off the screen, a bad draw command.
class DisplayFault : public Fault {
public:
    explicit DisplayFault(const char* what) : Fault(FaultKind::display, what) {}
};

// A division by zero or an overflow in the program's arithmetic.
class ArithmeticFault : public Fault {
public:
    explicit ArithmeticFault(const char* what) : Fault(FaultKind::arithmetic, what) {}
};

// Unwinds to the program's entry, which returns exit status 0: thrown by the two ends
// of the program and by a platform when the user closes the window.
struct ProgramEnd {};

}  // namespace axisprobe
