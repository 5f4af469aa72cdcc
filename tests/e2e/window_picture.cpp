// window-picture: the end-to-end test's eyes. Reads the picture of the AXISPROBE window
// from the X server and compares it with a golden picture; makes the golden pictures of
// the title, the monitor and the exit screen from the Screen's own render of them.
//
//   window-picture compare GOLDEN.png SAVE.png [ALLOW_W ALLOW_H]
//       The window's picture must equal GOLDEN (stretched to 640 x 480 as the window
//       shows a text mode, then by the window's whole scale). Differences are allowed only
//       inside one box of at most ALLOW_W x ALLOW_H picture pixels (a live read-out).
//       The window's picture is saved to SAVE.png. Status 0 equal, 1 different, 2 failure.
//   window-picture save SAVE.png
//       Saves the window's picture to SAVE.png, as compare does.
//   window-picture compare-saved GOLDEN.png SAVED.png [ALLOW_W ALLOW_H]
//       As compare, with the window's picture saved before (the window may be gone).
//   window-picture make DIR
//       Writes DIR/title.png, monitor.png (no stick) and exit.png as the window shows them.
//   window-picture close
//       Asks the window to close, as a window manager's close button does.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

namespace {

using axisprobe::session::IndexedPicture;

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

// The window's pixels as colour indices; a colour outside the palette reads 255.
std::optional<IndexedPicture> window_picture(const char* name) {
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) {
        std::cerr << "window-picture: no X display\n";
        return std::nullopt;
    }
    std::optional<IndexedPicture> picture;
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
                    const unsigned long rgb = XGetPixel(image, px, py) & 0xFFFFFF;
                    const auto at = std::find(axisprobe::palette_rgb.begin(),
                                              axisprobe::palette_rgb.end(), rgb);
                    picture->pixels.push_back(
                        at == axisprobe::palette_rgb.end()
                            ? std::uint8_t{255}
                            : static_cast<std::uint8_t>(at - axisprobe::palette_rgb.begin()));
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

bool write_png(const std::string& path, const IndexedPicture& picture) {
    const std::vector<std::uint8_t> bytes =
        axisprobe::session::encode_png(picture.width, picture.height, picture.pixels);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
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

int compare_shot(const std::string& golden_path, const std::optional<IndexedPicture>& shot,
                 int allow_w, int allow_h) {
    const std::optional<IndexedPicture> golden = read_png(golden_path);
    if (!golden) {
        std::cerr << "window-picture: cannot read " << golden_path << "\n";
        return 2;
    }
    if (!shot) {
        return 2;
    }
    const IndexedPicture expected = as_frame(*golden);
    const int scale = shot->width / expected.width;
    if (scale < 1 || shot->width != expected.width * scale ||
        shot->height != expected.height * scale) {
        std::cerr << "window-picture: window is " << shot->width << " x " << shot->height
                  << ", not a whole multiple of " << expected.width << " x "
                  << expected.height << "\n";
        return 1;
    }
    int differ = 0;
    int left = expected.width;
    int top = expected.height;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < shot->height; ++y) {
        for (int x = 0; x < shot->width; ++x) {
            const std::uint8_t seen = shot->pixels[std::size_t(y) * std::size_t(shot->width) +
                                                   std::size_t(x)];
            const std::uint8_t want = expected.pixels[std::size_t(y / scale) * std::size_t(
                                                          expected.width) + std::size_t(x / scale)];
            if (seen != want) {
                ++differ;
                left = std::min(left, x / scale);
                right = std::max(right, x / scale);
                top = std::min(top, y / scale);
                bottom = std::max(bottom, y / scale);
            }
        }
    }
    if (differ == 0) {
        std::cout << "window-picture: equal to " << golden_path << " at scale " << scale << "\n";
        return 0;
    }
    const int box_w = right - left + 1;
    const int box_h = bottom - top + 1;
    std::cout << "window-picture: " << differ << " window pixels differ from " << golden_path
              << " inside x " << left << ".." << right << ", y " << top << ".." << bottom
              << "\n";
    return box_w <= allow_w && box_h <= allow_h ? 0 : 1;
}

int compare(const std::string& golden_path, const std::string& save_path, int allow_w,
            int allow_h) {
    const std::optional<IndexedPicture> shot = window_picture("AXISPROBE");
    if (shot) {
        write_png(save_path, *shot);
    }
    return compare_shot(golden_path, shot, allow_w, allow_h);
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
            return compare_shot(args[1], read_png(args[2]), allow_w, allow_h);
        }
        return compare(args[1], args[2], allow_w, allow_h);
    }
    if (args.size() == 2 && args[0] == "save") {
        const std::optional<IndexedPicture> shot = window_picture("AXISPROBE");
        return shot && write_png(args[1], *shot) ? 0 : 2;
    }
    std::cerr << "usage: window-picture compare GOLDEN.png SAVE.png [ALLOW_W ALLOW_H]\n"
                 "       window-picture compare-saved GOLDEN.png SAVED.png [ALLOW_W ALLOW_H]\n"
                 "       window-picture save SAVE.png\n"
                 "       window-picture make DIR\n"
                 "       window-picture close\n";
    return 2;
}
