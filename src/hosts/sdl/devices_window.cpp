// The devices window: its picture drawn from the meter, sent where it changed.
#include "sdl/devices_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "machine/devices_picture.h"
#include "machine/palette.h"
#include "sdl/joystick_a.h"
#include "sdl/sdl_display.h"

namespace axisprobe::sdl {

namespace {

// Beside the monitor's window, to its right where the screen has room, else to its left;
// where neither has room, where the system puts it.
SDL_Point place_beside(SDL_Window* monitor) {
    // This undefined position is also the answer when there is no monitor window or its screen
    // cannot be measured.
    SDL_Point place{static_cast<int>(SDL_WINDOWPOS_UNDEFINED),
                    static_cast<int>(SDL_WINDOWPOS_UNDEFINED)};
    SDL_Rect screen{};
    if (monitor == nullptr ||
        SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(monitor), &screen) != 0) {
        return place;
    }
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(monitor, &x, &y);
    SDL_GetWindowSize(monitor, &width, &height);
    constexpr int gap = 8;
    // All values are desktop coordinates, so screen.x need not be 0 on a second screen. A monitor
    // window at x 100 and 640 wide puts this one at 748, level with its top.
    if (x + width + gap + devices_picture_width <= screen.x + screen.w) {
        place = {x + width + gap, y};
    } else if (x - gap - devices_picture_width >= screen.x) {
        place = {x - gap - devices_picture_width, y};
    }
    return place;
}

}  // namespace

// The stick is kept by reference and is used again by the destructor, so it must outlive this
// window.
DevicesWindow::DevicesWindow(JoystickA& stick, SDL_Window* beside) : stick_(stick) {
    const SDL_Point place = place_beside(beside);
    window_ = SDL_CreateWindow("AXISPROBE devices", place.x, place.y, devices_picture_width,
                               devices_picture_height, 0);
    if (window_ == nullptr) {
        throw DisplayUnavailable(std::string("SDL_CreateWindow: ") + SDL_GetError());
    }
    indexed_ = SDL_CreateRGBSurfaceWithFormat(0, devices_picture_width, devices_picture_height, 8,
                                              SDL_PIXELFORMAT_INDEX8);
    if (indexed_ == nullptr) {
        // The message is copied before the window is destroyed, since that call may change SDL's
        // error text. The window is destroyed by hand because a constructor that throws never
        // reaches its destructor.
        const std::string failure =
            std::string("SDL_CreateRGBSurfaceWithFormat: ") + SDL_GetError();
        SDL_DestroyWindow(window_);
        throw DisplayUnavailable(failure);
    }
    SDL_Color colours[16];
    for (std::size_t i = 0; i < palette_rgb.size(); ++i) {
        // Each entry holds red, green and blue from the high byte down, and the casts keep the low
        // eight bits: 0x55FFAA gives 0x55, 0xFF and 0xAA.
        colours[i] = SDL_Color{static_cast<Uint8>(palette_rgb[i] >> 16),
                               static_cast<Uint8>(palette_rgb[i] >> 8),
                               static_cast<Uint8>(palette_rgb[i]), 255};
    }
    SDL_SetPaletteColors(indexed_->format->palette, colours, 0, 16);
}

DevicesWindow::~DevicesWindow() {
    // The motors stop with the window that runs them.
    stop_motors();
    SDL_FreeSurface(indexed_);
    SDL_DestroyWindow(window_);
}

// Two calls are needed because JoystickA drives the triggers through a separate SDL function;
// strength 0 stops each pair.
void DevicesWindow::stop_motors() {
    stick_.rumble({Motor::both, 0}, 0);
    stick_.rumble({Motor::triggers, 0}, 0);
}

std::uint32_t DevicesWindow::window_id() const { return SDL_GetWindowID(window_); }

void DevicesWindow::key(KeyString key, std::int64_t now_us) {
    const std::optional<RumbleKey> asked = rumble_key(key);
    if (!asked) {
        return;
    }
    // A rumble key that names no motor is the stop key.
    if (!asked->motor) {
        rumble_.stop();
        stop_motors();
        line_change_us_ = now_us;
        return;
    }
    // Making the line due now lets wants_present ask for a redraw although the meter has not
    // changed.
    line_change_us_ = now_us;
    if (const std::optional<std::string_view> missing =
            missing_motor(stick_.motors(), *asked->motor)) {
        rumble_.tell(*missing, now_us);
        return;
    }
    rumble_.start(rumble_runs(*asked->motor), now_us);
}

void DevicesWindow::window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        // The window's pixels may be lost or its surface replaced, so the next present sends the
        // whole picture even if nothing in it changed.
        case SDL_WINDOWEVENT_SIZE_CHANGED: must_resend_ = true; break;
        default: break;
    }
}

void DevicesWindow::run_motors(std::int64_t now_us) {
    if (const std::optional<RumbleRun> run = rumble_.due(now_us)) {
        // SDL takes milliseconds, the sequence microseconds. A run that the stick refuses is
        // reported in the motors' line, which is then redrawn.
        if (!stick_.rumble(*run, static_cast<std::uint32_t>(rumble_run_us / 1000))) {
            rumble_.tell(no_motors_text, now_us);
            line_change_us_ = now_us;
        }
    }
}

bool DevicesWindow::wants_present(std::int64_t now_us) {
    // A negative time means that no change of the line is expected.
    const bool line_due = line_change_us_ >= 0 && now_us >= line_change_us_;
    const bool changed = meter_.change_count() != drawn_changes_ || line_due || must_resend_;
    if (!changed) {
        waiting_since_us_ = -1;
        return false;
    }
    // Keeps the time the change was first seen, including any time spent held back by the refresh
    // interval; overdue measures from it.
    if (waiting_since_us_ < 0) {
        waiting_since_us_ = now_us;
    }
    return now_us >= next_present_us_;
}

bool DevicesWindow::overdue(std::int64_t now_us) {
    // wants_present must come first, as it sets waiting_since_us_; otherwise the subtraction could
    // use -1.
    return wants_present(now_us) && now_us - waiting_since_us_ >= most_wait_us;
}

void DevicesWindow::present_if_due(std::int64_t now_us) {
    // Done before the check, so a refusal by the motors already shows in this picture.
    run_motors(now_us);
    if (!wants_present(now_us)) {
        return;
    }
    present(now_us);
}

void DevicesWindow::present(std::int64_t now_us) {
    waiting_since_us_ = -1;
    line_change_us_ = rumble_.next_change_us(now_us);
    Image picture = devices_picture(meter_, rumble_.line(now_us));
    // What changed, as bands of changed rows, each as wide as its changes: a bar, a
    // value, a box; not the whole window.
    std::vector<SDL_Rect> rects;
    // Before the first present shown_ is empty, and the size test keeps the row comparison from
    // reading it.
    const bool whole = must_resend_ || shown_.pixels.size() != picture.pixels.size();
    if (whole) {
        rects.push_back({0, 0, picture.width, picture.height});
    }
    for (int y = 0; y < picture.height && !whole; ++y) {
        const std::uint8_t* was = shown_.pixels.data() + y * picture.width;
        const std::uint8_t* now = picture.pixels.data() + y * picture.width;
        if (std::memcmp(was, now, static_cast<std::size_t>(picture.width)) == 0) {
            continue;
        }
        int left = 0;
        // Neither this scan nor the one from the right needs a bound, because memcmp has already
        // found a difference in the row.
        while (was[left] == now[left]) {
            ++left;
        }
        int right = picture.width - 1;
        while (was[right] == now[right]) {
            --right;
        }
        SDL_Rect* last = rects.empty() ? nullptr : &rects.back();
        // A row directly below the last band widens it to cover both. Columns 5 to 9 in row 10 and
        // 3 to 7 in row 11 become x 3, y 10, width 7, height 2.
        if (last != nullptr && last->y + last->h == y) {
            const int band_left = std::min(last->x, left);
            const int band_right = std::max(last->x + last->w - 1, right);
            *last = {band_left, last->y, band_right - band_left + 1, last->h + 1};
        } else {
            rects.push_back({left, y, right - left + 1, 1});
        }
    }
    drawn_changes_ = meter_.change_count();
    must_resend_ = false;
    shown_ = std::move(picture);
    // Nothing is sent, so next_present_us_ stays as it was and the next real change need not wait
    // a further interval.
    if (rects.empty()) {
        return;  // drawn again the same
    }
    // Fetched for each present and not kept, since SDL invalidates the surface when the window is
    // resized.
    SDL_Surface* const surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || SDL_LockSurface(indexed_) != 0) {
        return;
    }
    for (const SDL_Rect& rect : rects) {
        for (int y = rect.y; y < rect.y + rect.h; ++y) {
            // The two images have their own strides: SDL may pad its rows to a pitch larger than
            // the width.
            std::memcpy(static_cast<std::uint8_t*>(indexed_->pixels) + y * indexed_->pitch + rect.x,
                        shown_.pixels.data() + y * shown_.width + rect.x,
                        static_cast<std::size_t>(rect.w));
        }
    }
    SDL_UnlockSurface(indexed_);
    for (const SDL_Rect& rect : rects) {
        // The blit turns indices into the window's pixel format through the palette. It gets
        // copies because SDL writes the clipped area back into the target rectangle, while rects
        // is still needed below.
        SDL_Rect from = rect;
        SDL_Rect to = rect;
        SDL_BlitSurface(indexed_, &from, surface, &to);
    }
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    ++presents_;
    next_present_us_ = now_us + refresh_interval_us;
}

}  // namespace axisprobe::sdl
