// window-picture: the end-to-end test's eyes. Reads the picture of the AXISPROBE window
// from the X server and compares it with a golden picture; makes the golden pictures of
// the title, the monitor and the exit screen from the Screen's own render of them.
//
//   window-picture compare GOLDEN.png SAVE.png [ALLOW_W ALLOW_H]
//       The window's picture must equal GOLDEN (stretched to 640 x 480 as the window
//       shows a text mode, then by the window's whole scale, or below 640 x 480 scaled down
//       as the window scales it, the window then 4:3). Differences are allowed only inside
//       one box of at most ALLOW_W x ALLOW_H picture pixels (a live read-out; scaled down,
//       the box may be a shown pixel wider on each side). The window's picture is saved to
//       SAVE.png. Status 0 equal, 1 different, 2 failure.
//   window-picture save SAVE.png
//       Saves the window's picture to SAVE.png, as compare does: indexed colour when it
//       holds the palette's colours only, else RGB.
//   window-picture compare-saved GOLDEN.png SAVED.png [ALLOW_W ALLOW_H]
//       As compare, with the window's picture saved before (the window may be gone).
//   window-picture make DIR
//       Writes DIR/title.png, monitor.png (no stick) and exit.png as the window shows them.
//   window-picture scale GOLDEN.png WIDTH HEIGHT OUT.png
//       Writes GOLDEN as a 4:3 window of WIDTH x HEIGHT below 640 x 480 shows it (RGB).
//   window-picture close
//       Asks the window to close, as a window manager's close button does.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "machine/palette.h"
#include "picture/png_image.h"
#include "harness/run.h"
#include "machine/frame.h"
#include "machine/palette.h"
#include "machine/scale_down.h"
#include "sdl/sdl_display.h"

namespace {

using axisprobe::session::IndexedPicture;

// A picture as the window shows it: 0xRRGGBB pixels, row by row.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// The window whose title is name, or name and a colon and what follows ("AXISPROBE: no
// joystick": the program's window names the stick it uses after its own name).
bool titled(const char* title, const char* name) {
    const std::size_t length = std::strlen(name);
    return std::strncmp(title, name, length) == 0 &&
           (title[length] == '\0' || title[length] == ':');
}

std::optional<Window> find_window(Display* x, Window root, const char* name) {
    char* title = nullptr;
    if (XFetchName(x, root, &title) != 0 && title != nullptr) {
        const bool match = titled(title, name);
        XFree(title);
        if (match) {
            return root;
        }
    }
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::optional<Window> found;
    if (XQueryTree(x, root, &root, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count && !found; ++i) {
            found = find_window(x, children[i], name);
        }
        if (children != nullptr) {
            XFree(children);
        }
    }
    return found;
}

// The window's pixels.
std::optional<RgbPicture> window_picture(const char* name) {
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) {
        std::cerr << "window-picture: no X display\n";
        return std::nullopt;
    }
    std::optional<RgbPicture> picture;
    if (const std::optional<Window> window = find_window(x, DefaultRootWindow(x), name)) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(x, *window, &attributes);
        XImage* image = XGetImage(x, *window, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (image != nullptr) {
            picture.emplace();
            picture->width = attributes.width;
            picture->height = attributes.height;
            for (int py = 0; py < attributes.height; ++py) {
                for (int px = 0; px < attributes.width; ++px) {
                    picture->pixels.push_back(
                        static_cast<std::uint32_t>(XGetPixel(image, px, py) & 0xFFFFFF));
                }
            }
            XDestroyImage(image);
        }
    } else {
        std::cerr << "window-picture: no window named " << name << "\n";
    }
    XCloseDisplay(x);
    return picture;
}

int close_window() {
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) {
        std::cerr << "window-picture: no X display\n";
        return 2;
    }
    int status = 2;
    if (const std::optional<Window> window = find_window(x, DefaultRootWindow(x), "AXISPROBE")) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = *window;
        event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(x, *window, False, NoEventMask, &event);
        XFlush(x);
        status = 0;
    }
    XCloseDisplay(x);
    return status;
}

std::optional<IndexedPicture> read_png(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return axisprobe::session::decode_png(bytes);
}

// Any PNG, as RGB.
std::optional<RgbPicture> read_rgb_png(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) {
        return std::nullopt;
    }
    RgbPicture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
        picture.pixels.push_back(std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 |
                                 bytes[i + 2]);
    }
    return picture;
}

bool write_png(const std::string& path, const IndexedPicture& picture) {
    const std::vector<std::uint8_t> bytes =
        axisprobe::session::encode_png(picture.width, picture.height, picture.pixels);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// In indexed colour when every pixel is one of the palette's (as golden pictures are),
// else as RGB.
bool write_png(const std::string& path, const RgbPicture& picture) {
    IndexedPicture indexed{picture.width, picture.height, {}};
    for (const std::uint32_t rgb : picture.pixels) {
        const auto at =
            std::find(axisprobe::palette_rgb.begin(), axisprobe::palette_rgb.end(), rgb);
        if (at == axisprobe::palette_rgb.end()) {
            break;
        }
        indexed.pixels.push_back(static_cast<std::uint8_t>(at - axisprobe::palette_rgb.begin()));
    }
    if (indexed.pixels.size() == picture.pixels.size()) {
        return write_png(path, indexed);
    }
    std::vector<std::uint8_t> bytes;
    for (const std::uint32_t rgb : picture.pixels) {
        bytes.insert(bytes.end(),
                     {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                      static_cast<std::uint8_t>(rgb)});
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

IndexedPicture as_frame(const IndexedPicture& picture) {
    using axisprobe::frame_height;
    using axisprobe::frame_width;
    if (picture.width == frame_width && picture.height == frame_height) {
        return picture;
    }
    IndexedPicture frame{frame_width, frame_height,
                         std::vector<std::uint8_t>(std::size_t{frame_width} * frame_height)};
    axisprobe::stretch_to_frame(picture.pixels.data(), picture.width, picture.height,
                                frame.pixels.data());
    return frame;
}

// The window's picture of a golden frame at a size below the frame's, or a reason it
// cannot be one.
std::optional<RgbPicture> scaled_window(const IndexedPicture& frame, int width, int height,
                                        std::string& why) {
    const axisprobe::sdl::PictureLayout layout =
        axisprobe::sdl::PictureLayout::for_window(width, height);
    if (layout.x != 0 || layout.y != 0 || layout.width != width || layout.height != height ||
        !layout.below_frame_size()) {
        why = "not a 4:3 window below " + std::to_string(frame.width) + " x " +
              std::to_string(frame.height);
        return std::nullopt;
    }
    return RgbPicture{
        width, height,
        axisprobe::scaled_down(frame.pixels.data(), frame.width, frame.height, width, height)};
}

// The picture a window of the shot's size shows of a golden frame: a whole multiple of it,
// or scaled down.
std::optional<RgbPicture> expected_window(const IndexedPicture& frame, int width, int height) {
    std::string why;
    if (width < frame.width) {
        std::optional<RgbPicture> scaled = scaled_window(frame, width, height, why);
        if (!scaled) {
            std::cerr << "window-picture: window is " << width << " x " << height << ", " << why
                      << "\n";
        }
        return scaled;
    }
    const int scale = width / frame.width;
    if (width != frame.width * scale || height != frame.height * scale) {
        std::cerr << "window-picture: window is " << width << " x " << height
                  << ", not a whole multiple of " << frame.width << " x " << frame.height << "\n";
        return std::nullopt;
    }
    RgbPicture out{width, height, {}};
    out.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            out.pixels.push_back(axisprobe::palette_rgb[frame.pixels[std::size_t(y / scale) *
                                                                         std::size_t(frame.width) +
                                                                     std::size_t(x / scale)] &
                                                        0x0F]);
        }
    }
    return out;
}

int compare_shot(const std::string& golden_path, const std::optional<RgbPicture>& shot, int allow_w,
                 int allow_h) {
    const std::optional<IndexedPicture> golden = read_png(golden_path);
    if (!golden) {
        std::cerr << "window-picture: cannot read " << golden_path << "\n";
        return 2;
    }
    if (!shot) {
        return 2;
    }
    const IndexedPicture frame = as_frame(*golden);
    const std::optional<RgbPicture> expected = expected_window(frame, shot->width, shot->height);
    if (!expected) {
        return 1;
    }
    int differ = 0;
    int left = shot->width;
    int top = shot->height;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < shot->height; ++y) {
        for (int x = 0; x < shot->width; ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(shot->width) + std::size_t(x);
            if (shot->pixels[at] != expected->pixels[at]) {
                ++differ;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    const char* how = shot->width < frame.width ? "scaled down to" : "at";
    if (differ == 0) {
        std::cout << "window-picture: equal to " << golden_path << " " << how << " " << shot->width
                  << " x " << shot->height << "\n";
        return 0;
    }
    // The box in window pixels, and in frame pixels as the message gives it.
    const auto frame_x = [&](int x) { return x * frame.width / shot->width; };
    const auto frame_y = [&](int y) { return y * frame.height / shot->height; };
    std::cout << "window-picture: " << differ << " window pixels differ from " << golden_path << " "
              << how << " " << shot->width << " x " << shot->height << " inside x " << frame_x(left)
              << ".." << frame_x(right) << ", y " << frame_y(top) << ".." << frame_y(bottom)
              << "\n";
    // A frame box of allow_w x allow_h covers this many window pixels; scaled down, each
    // edge of it may blur into one window pixel more.
    const auto window_span = [](int allow, int to, int from) {
        return (allow * to + from - 1) / from + (to < from ? 2 : 0);
    };
    return right - left + 1 <= window_span(allow_w, shot->width, frame.width) &&
                   bottom - top + 1 <= window_span(allow_h, shot->height, frame.height)
               ? 0
               : 1;
}

int compare(const std::string& golden_path, const std::string& save_path, int allow_w,
            int allow_h) {
    const std::optional<RgbPicture> shot = window_picture("AXISPROBE");
    if (shot) {
        write_png(save_path, *shot);
    }
    return compare_shot(golden_path, shot, allow_w, allow_h);
}

int scale_golden(const std::string& golden_path, int width, int height,
                 const std::string& out_path) {
    const std::optional<IndexedPicture> golden = read_png(golden_path);
    if (!golden) {
        std::cerr << "window-picture: cannot read " << golden_path << "\n";
        return 2;
    }
    std::string why;
    const std::optional<RgbPicture> scaled = scaled_window(as_frame(*golden), width, height, why);
    if (!scaled) {
        std::cerr << "window-picture: " << width << " x " << height << " is " << why << "\n";
        return 2;
    }
    return write_png(out_path, *scaled) ? 0 : 2;
}

// The screens the end-to-end test sees, from scripted runs of the program: the scripted
// platform's axes do not answer until told, like the live one's with no stick.
struct GoldenScreen {
    const char* file;
    const char* scenario;
};

constexpr GoldenScreen golden_screens[] = {
    // The title wait lasts until the scenario's end.
    {"title.png", "end 0.5\n"},
    {"monitor.png", "at 0.1 key Enter\nend 1.5\n"},
    {"exit.png", "at 0.1 key Enter\nat 1 key F1\nend 1.5\n"},
};

IndexedPicture golden_frame(const GoldenScreen& golden) {
    const axisprobe::harness::RunResult run =
        axisprobe::harness::run_scenario_text(golden.scenario);
    const axisprobe::harness::Snapshot& screen = run.final_screen;
    return as_frame({screen.width, screen.height, screen.picture});
}

int make_goldens(const std::string& dir) {
    for (const GoldenScreen& golden : golden_screens) {
        if (!write_png(dir + "/" + golden.file, golden_frame(golden))) {
            return 2;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "close") {
        return close_window();
    }
    if (args.size() == 2 && args[0] == "make") {
        return make_goldens(args[1]);
    }
    if ((args.size() == 3 || args.size() == 5) &&
        (args[0] == "compare" || args[0] == "compare-saved")) {
        const int allow_w = args.size() == 5 ? std::stoi(args[3]) : 0;
        const int allow_h = args.size() == 5 ? std::stoi(args[4]) : 0;
        if (args[0] == "compare-saved") {
            return compare_shot(args[1], read_rgb_png(args[2]), allow_w, allow_h);
        }
        return compare(args[1], args[2], allow_w, allow_h);
    }
    if (args.size() == 5 && args[0] == "scale") {
        return scale_golden(args[1], std::stoi(args[2]), std::stoi(args[3]), args[4]);
    }
    if (args.size() == 2 && args[0] == "save") {
        const std::optional<RgbPicture> shot = window_picture("AXISPROBE");
        return shot && write_png(args[1], *shot) ? 0 : 2;
    }
    std::cerr << "usage: window-picture compare GOLDEN.png SAVE.png [ALLOW_W ALLOW_H]\n"
                 "       window-picture compare-saved GOLDEN.png SAVED.png [ALLOW_W ALLOW_H]\n"
                 "       window-picture save SAVE.png\n"
                 "       window-picture make DIR\n"
                 "       window-picture scale GOLDEN.png WIDTH HEIGHT OUT.png\n"
                 "       window-picture close\n";
    return 2;
}
