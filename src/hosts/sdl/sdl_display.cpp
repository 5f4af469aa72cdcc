// The live display: the window, the picture scaled into its surface, and the paced
// presenting of the rectangles that changed.
#include "sdl/sdl_display.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "machine/escaped_text.h"
#include "machine/palette.h"
#include "machine/picture_fit.h"
#include "system/error_boxes.h"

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

// One pixel of the surface's format, of bytes_per_pixel bytes.
template <int bytes_per_pixel>
void put_pixel(std::uint8_t* p, std::uint32_t value) {
    if constexpr (bytes_per_pixel == 4) {
        std::memcpy(p, &value, 4);
    } else if constexpr (bytes_per_pixel == 2) {
        const auto v = static_cast<std::uint16_t>(value);
        std::memcpy(p, &v, 2);
    } else if constexpr (bytes_per_pixel == 1) {
        *p = static_cast<std::uint8_t>(value);
    } else {
        // Three bytes, in the order SDL keeps them.
        if (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
            p[0] = static_cast<std::uint8_t>(value);
            p[1] = static_cast<std::uint8_t>(value >> 8);
            p[2] = static_cast<std::uint8_t>(value >> 16);
        } else {
            p[0] = static_cast<std::uint8_t>(value >> 16);
            p[1] = static_cast<std::uint8_t>(value >> 8);
            p[2] = static_cast<std::uint8_t>(value);
        }
    }
}

// Window columns first..last of one picture row from one frame row.
template <int bytes_per_pixel>
void scale_row(const std::uint8_t* frame_row, const int* source_column, int count,
               const std::array<std::uint32_t, 16>& colours, std::uint8_t* out) {
    for (int i = 0; i < count; ++i, out += bytes_per_pixel) {
        put_pixel<bytes_per_pixel>(out, colours[frame_row[source_column[i]] & 0x0F]);
    }
}

using RowScaler = void (*)(const std::uint8_t*, const int*, int,
                           const std::array<std::uint32_t, 16>&, std::uint8_t*);

RowScaler row_scaler(int bytes_per_pixel) {
    switch (bytes_per_pixel) {
        case 1: return scale_row<1>;
        case 2: return scale_row<2>;
        case 3: return scale_row<3>;
        default: return scale_row<4>;
    }
}

}  // namespace

PictureLayout PictureLayout::for_window(int window_width, int window_height) {
    PictureLayout layout;
    const PictureSize size = picture_size_in(window_width, window_height);
    layout.width = size.width;
    layout.height = size.height;
    layout.x = (window_width - layout.width) / 2;
    layout.y = (window_height - layout.height) / 2;
    return layout;
}

Region PictureLayout::window_region(const Region& frame_region) const {
    const int left = first_showing(frame_region.x, frame_width, width);
    const int top = first_showing(frame_region.y, frame_height, height);
    return Region{x + left, y + top, first_showing(frame_region.right(), frame_width, width) - left,
                  first_showing(frame_region.bottom(), frame_height, height) - top};
}

SdlDisplay::SdlDisplay(const LiveClock& clock) : clock_(clock) {
    // On X11 a window's surface is sent to the server as it stands, rectangle by
    // rectangle; SDL's default there would route it through OpenGL, which uploads and
    // presents the whole window each time. Other systems keep SDL's choice, and the
    // environment may still ask for either.
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    const int scale = initial_scale();
    window_ = SDL_CreateWindow("AXISPROBE", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               frame_width * scale, frame_height * scale, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
        throw DisplayUnavailable(sdl_failure("SDL_CreateWindow"));
    }
    if (!take_surface()) {
        const std::string failure = sdl_failure("SDL_GetWindowSurface");
        SDL_DestroyWindow(window_);
        throw DisplayUnavailable(failure);
    }
    // Last, once nothing may make the window anew (which would lose it).
    // Below three quarters of the picture its digits are legible only zoomed in.
    SDL_SetWindowMinimumSize(window_, frame_width * 3 / 4, frame_height * 3 / 4);
    shown_.assign(static_cast<std::size_t>(frame_width) * frame_height, 0);
    update_refresh();
    // Messages shown in boxes (no console) come at once from here on, the session going on.
    system::ErrorBoxes::session_begins();
}

SdlDisplay::~SdlDisplay() {
    system::ErrorBoxes::session_ends();
    SDL_DestroyWindow(window_);
}

void SdlDisplay::set_title(std::string_view title) {
    const std::string wanted(title);
    if (wanted == SDL_GetWindowTitle(window_)) {
        return;
    }
    // A window system may refuse a name in its own way (Xlib keeps the title before for an
    // Armenian letter followed by a space); SDL then says so, and the ASCII form, which
    // every window system takes, still names the stick.
    SDL_ClearError();
    SDL_SetWindowTitle(window_, wanted.c_str());
    if (*SDL_GetError() != '\0') {
        SDL_SetWindowTitle(window_, ascii_escaped(wanted).c_str());
    }
}

std::string SdlDisplay::title() const { return SDL_GetWindowTitle(window_); }

void SdlDisplay::update_refresh() {
    // 60 Hz where the display does not say.
    SDL_DisplayMode mode{};
    const int hz = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0
                       ? mode.refresh_rate
                       : 60;
    refresh_interval_us_ = 1'000'000 / hz;
}

bool SdlDisplay::take_surface() {
    surface_ = SDL_GetWindowSurface(window_);
    if (surface_ == nullptr) {
        return false;
    }
    layout_ = PictureLayout::for_window(surface_->w, surface_->h);
    if (layout_.below_frame_size()) {
        scale_down_.emplace(frame_width, frame_height, layout_.width, layout_.height);
    } else {
        scale_down_.reset();
    }
    source_column_.resize(static_cast<std::size_t>(layout_.width));
    for (int i = 0; i < layout_.width; ++i) {
        source_column_[static_cast<std::size_t>(i)] = i * frame_width / layout_.width;
    }
    for (std::size_t i = 0; i < colours_.size(); ++i) {
        const std::uint32_t rgb = palette_rgb[i];
        colours_[i] = SDL_MapRGB(surface_->format, static_cast<Uint8>(rgb >> 16),
                                 static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb));
    }
    must_redraw_ = true;
    return true;
}

bool SdlDisplay::can_show_mode(Mode /*mode*/) { return true; }

// The window scales every grid the adapter has; which grids those are is Screen's to say.
bool SdlDisplay::can_show_grid(Mode /*mode*/, int /*columns*/, int /*rows*/) { return true; }

void SdlDisplay::changed(const Screen& /*screen*/, ScreenChange /*what*/) { present_if_due(); }

void SdlDisplay::window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The surface of the old size is gone; the next draw takes the new one.
            surface_ = nullptr;
            must_redraw_ = true;
            break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            update_refresh();
            must_resend_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: must_resend_ = true; break;
        default: break;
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

void SdlDisplay::paint_scaled_down(const std::uint8_t* frame, const Region& frame_region) {
    const Region shown = scale_down_->shown_region(frame_region);
    if (shown.empty()) {
        return;
    }
    scaled_.resize(static_cast<std::size_t>(shown.width) * static_cast<std::size_t>(shown.height));
    scale_down_->scale(frame, shown, scaled_.data(), shown.width);
    const Region out{layout_.x + shown.x, layout_.y + shown.y, shown.width, shown.height};
    auto* pixels = static_cast<std::uint8_t*>(surface_->pixels) +
                   static_cast<std::ptrdiff_t>(out.y) * surface_->pitch +
                   static_cast<std::ptrdiff_t>(out.x) * surface_->format->BytesPerPixel;
    SDL_ConvertPixels(out.width, out.height, SDL_PIXELFORMAT_XRGB8888, scaled_.data(),
                      out.width * 4, surface_->format->format, pixels, surface_->pitch);
    send(out);
}

void SdlDisplay::paint(const std::uint8_t* frame, const Region& frame_region) {
    if (scale_down_) {
        paint_scaled_down(frame, frame_region);
        return;
    }
    const Region out = layout_.window_region(frame_region);
    if (out.empty()) {
        return;
    }
    const int bytes_per_pixel = surface_->format->BytesPerPixel;
    const RowScaler scale = row_scaler(bytes_per_pixel);
    const int* columns = source_column_.data() + (out.x - layout_.x);
    auto* pixels = static_cast<std::uint8_t*>(surface_->pixels);
    const std::size_t row_bytes = static_cast<std::size_t>(out.width * bytes_per_pixel);
    int painted_source = -1;
    const std::uint8_t* painted = nullptr;
    for (int y = out.y; y < out.bottom(); ++y) {
        std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * surface_->pitch +
                            static_cast<std::ptrdiff_t>(out.x) * bytes_per_pixel;
        const int source = (y - layout_.y) * frame_height / layout_.height;
        if (source == painted_source) {
            std::memcpy(row, painted, row_bytes);  // the same frame row, a scale step lower
            continue;
        }
        scale(frame + static_cast<std::size_t>(source) * frame_width, columns, out.width, colours_,
              row);
        painted_source = source;
        painted = row;
    }
    send(out);
}

void SdlDisplay::send(const Region& window_region) { to_send_.add(window_region); }

bool SdlDisplay::draw() {
    if (screen_ == nullptr || (surface_ == nullptr && !take_surface())) {
        return false;
    }
    const bool locked = SDL_MUSTLOCK(surface_);
    if (locked && SDL_LockSurface(surface_) != 0) {
        return false;
    }
    const std::uint8_t* frame = frame_pixels(*screen_, scratch_);
    const ChangedRegions changes = screen_->take_changes();
    if (must_redraw_) {
        SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
        std::memcpy(shown_.data(), frame, shown_.size());
        paint(frame, Region{0, 0, frame_width, frame_height});
        must_redraw_ = false;
        must_resend_ = true;
    } else {
        // What the program prints is often what the screen already held (the button
        // read-outs every pass), so only what differs from the shown frame is painted.
        for (const Region& change : changes) {
            const Region part =
                take_new_pixels(frame, shown_.data(), frame_width, frame_region(*screen_, change));
            if (!part.empty()) {
                paint(frame, part);
            }
        }
    }
    if (locked) {
        SDL_UnlockSurface(surface_);
    }
    return must_resend_ || !to_send_.empty();
}

void SdlDisplay::present() {
    // The pace counts from the start of a present: what the present itself takes (the X
    // server's copy) is not added to the interval.
    last_present_start_us_ = clock_.now_us();
    next_present_us_ = last_present_start_us_ + refresh_interval_us_;
    std::array<SDL_Rect, ChangedRegions::max_regions> rects{};
    int count = 0;
    pixels_sent_ = 0;
    if (must_resend_ && surface_ != nullptr) {
        rects[0] = SDL_Rect{0, 0, surface_->w, surface_->h};
        count = 1;
    } else {
        for (const Region& r : to_send_) {
            rects[static_cast<std::size_t>(count++)] = SDL_Rect{r.x, r.y, r.width, r.height};
        }
    }
    for (int i = 0; i < count; ++i) {
        pixels_sent_ += static_cast<std::uint64_t>(rects[static_cast<std::size_t>(i)].w) *
                        static_cast<std::uint64_t>(rects[static_cast<std::size_t>(i)].h);
    }
    if (count > 0) {
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), count);
    }
    to_send_.clear();
    must_resend_ = false;
    ++presents_;
    last_present_us_ = clock_.now_us();
    if (after_present_) {
        after_present_();
    }
}

}  // namespace axisprobe::sdl
