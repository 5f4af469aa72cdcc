// The live display: the window, its scaling and the paced presenting of the picture.
#include "sdl/sdl_display.h"

#include <cstring>
#include <string>

namespace axisprobe::sdl {

namespace {

// The largest whole multiple of 640 x 480 that fits the display's usable area, at least 1.
int initial_scale() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return 1;
    }
    int scale = 1;
    while (frame_width * (scale + 1) <= usable.w && frame_height * (scale + 1) <= usable.h) {
        ++scale;
    }
    return scale;
}

std::string sdl_failure(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

}  // namespace

SdlDisplay::SdlDisplay(const LiveClock& clock) : clock_(clock) {
    // Nearest-pixel scaling keeps the period's hard pixel edges. No vsync, whatever the
    // environment says: a present waiting for the refresh would hold up a program step.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHintWithPriority(SDL_HINT_RENDER_VSYNC, "0", SDL_HINT_OVERRIDE);
    const int scale = initial_scale();
    window_ = SDL_CreateWindow("AXISPROBE", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               frame_width * scale, frame_height * scale, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
        throw DisplayUnavailable(sdl_failure("SDL_CreateWindow"));
    }
    SDL_SetWindowMinimumSize(window_, frame_width / 2, frame_height / 2);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) {
        const std::string failure = sdl_failure("SDL_CreateRenderer");
        SDL_DestroyWindow(window_);
        throw DisplayUnavailable(failure);
    }
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                 SDL_TEXTUREACCESS_STREAMING, frame_width, frame_height);
    if (texture_ == nullptr) {
        const std::string failure = sdl_failure("SDL_CreateTexture");
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        throw DisplayUnavailable(failure);
    }
    SDL_RenderSetLogicalSize(renderer_, frame_width, frame_height);
    update_scale();
    update_refresh();
}

void SdlDisplay::update_refresh() {
    // 60 Hz where the display does not say.
    SDL_DisplayMode mode{};
    const int hz = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0
                       ? mode.refresh_rate
                       : 60;
    refresh_interval_us_ = 1'000'000 / hz;
}

SdlDisplay::~SdlDisplay() {
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

bool SdlDisplay::can_show_mode(Mode /*mode*/) { return true; }

// The window scales every grid the adapter has; which grids those are is Screen's to say.
bool SdlDisplay::can_show_grid(Mode /*mode*/, int /*columns*/, int /*rows*/) { return true; }

void SdlDisplay::changed(const Screen& screen, ScreenChange /*what*/) {
    screen_ = &screen;
    must_present_ = true;
    present_if_due();
}

void SdlDisplay::update_scale() {
    // Whole steps where the window holds at least twice the picture; below that a whole
    // step would leave the picture at its smallest, so it is scaled freely instead.
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const bool whole_steps = width >= 2 * frame_width && height >= 2 * frame_height;
    SDL_RenderSetIntegerScale(renderer_, whole_steps ? SDL_TRUE : SDL_FALSE);
}

void SdlDisplay::window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            update_scale();
            must_present_ = true;
            break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            update_refresh();
            must_present_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            must_present_ = true;
            break;
        default:
            break;
    }
}

void SdlDisplay::present_if_due() {
    if (!wants_present() || clock_.now_us() < next_present_us_) {
        return;
    }
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0) {
        // Nothing to see; the restore brings the whole picture back.
        return;
    }
    if (draw()) {
        present();
    }
}

bool SdlDisplay::draw() {
    if (screen_ == nullptr) {
        return false;
    }
    // Much of what the program prints is what the screen already held (the button read-outs
    // every pass), so only rows whose pixels differ from the shown frame are converted and
    // uploaded, and an unchanged picture is not presented at all.
    const std::uint8_t* frame = frame_pixels(*screen_, scratch_);
    presented_change_ = screen_->change_count();
    const auto row_at = [](const std::uint8_t* pixels, int y) {
        return pixels + static_cast<std::size_t>(y) * frame_width;
    };
    int first = 0;
    int last = frame_height - 1;
    if (!must_present_ && !shown_.empty()) {
        while (first < frame_height &&
               std::memcmp(row_at(frame, first), row_at(shown_.data(), first), frame_width) == 0) {
            ++first;
        }
        if (first == frame_height) {
            return false;
        }
        while (std::memcmp(row_at(frame, last), row_at(shown_.data(), last), frame_width) == 0) {
            --last;
        }
    }
    shown_.assign(frame, frame + static_cast<std::size_t>(frame_width) * frame_height);
    const SDL_Rect rows{0, first, frame_width, last - first + 1};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &rows, &pixels, &pitch) == 0) {
        rows_to_argb(frame, first, rows.h, static_cast<std::uint32_t*>(pixels),
                     pitch / static_cast<int>(sizeof(std::uint32_t)));
        SDL_UnlockTexture(texture_);
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    return true;
}

void SdlDisplay::present() {
    // The pace counts from the start of a present: what the present itself takes (the X
    // server's copy, a millisecond or two) is not added to the interval.
    last_present_start_us_ = clock_.now_us();
    next_present_us_ = last_present_start_us_ + refresh_interval_us_;
    SDL_RenderPresent(renderer_);
    must_present_ = false;
    ++presents_;
    last_present_us_ = clock_.now_us();
    if (after_present_) {
        after_present_();
    }
}

}  // namespace axisprobe::sdl
