// Display: where a Screen's picture is shown; it says which modes and grids it can give.
#pragma once

#include <cstdint>

namespace axisprobe {

enum class Mode : std::uint8_t { text, vga16 };

class Screen;

enum class ScreenChange : std::uint8_t { mode, grid };

class Display {
public:
    virtual ~Display() = default;

    // Asked before a change; a refusal becomes a display fault in Screen.
    virtual bool can_show_mode(Mode mode) = 0;
    virtual bool can_show_grid(Mode mode, int columns, int rows) = 0;

    // Told after a mode or grid change has taken effect (the screen is then blank).
    virtual void changed(const Screen& /*screen*/, ScreenChange /*what*/) {}
};

}  // namespace axisprobe
