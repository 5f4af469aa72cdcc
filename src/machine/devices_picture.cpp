// The devices window's picture: a header, a row an axis, a compass a hat, a box a button,
// and the motors' line at the foot.
#include "machine/devices_picture.h"

#include <algorithm>
#include <string>

#include "machine/canvas.h"
#include "machine/number_format.h"
#include "machine/palette.h"

namespace axisprobe {

namespace {

using namespace colour;
// Draws the state held by a DeviceMeter into a fixed 640 by 480 image. devices_picture lays down
// the header, then passes a y position down through the axes, hats and buttons sections, each of
// which returns the y where the next may start. The foot stands at a fixed height, and the buttons
// section fits its boxes into the rows left above it. Without a device the picture ends after the
// title and a notice.
constexpr int grey = light_grey;

constexpr int margin = 8;
// The characters that fit between the margins: (640 - 16) / 8 = 78 with the 8-pixel font.
constexpr int columns = (devices_picture_width - 2 * margin) / glyph_px;

// The axes' rows: number, name, the monitor's mark, the bar, the value, the resolution.
constexpr int axis_row_px = 12;
constexpr int name_x = 32;
constexpr int mark_x = 120;
constexpr int bar_x = 136;
// The bar ends at 336, which leaves 8 pixels before the value column.
constexpr int bar_px = 200;
constexpr int value_x = 344;
constexpr int resolution_x = 408;
constexpr int most_axis_rows = 16;

constexpr int hat_px = 24;
constexpr int hat_pitch = 64;
constexpr int box_width = 74;
constexpr int box_height = 22;
// Eight boxes at this pitch take 624 pixels, exactly the width between the margins. A wider pitch
// needs fewer boxes a row.
constexpr int box_pitch_x = 78;
constexpr int box_pitch_y = 26;
constexpr int boxes_a_row = 8;
constexpr int foot_y = devices_picture_height - 28;

std::string cut(std::string_view s, std::size_t most) { return std::string(s.substr(0, most)); }

std::string trimmed(std::string s) {
    // For a string of spaces alone the search gives npos, and the erase then empties it.
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

std::string decimal_1(double value) { return trimmed(format_using("######.#", value)); }

// The game controller's name of a control, or nothing.
std::string_view name_of(const std::vector<std::string>& names, int number) {
    // A negative number turns into a huge index here and so gets the empty name.
    const auto n = static_cast<std::size_t>(number);
    return n < names.size() ? std::string_view(names[n]) : std::string_view();
}

// Gives the mark by position in the pair: with axes {0, 1} and first 'X', axis 1 gets 'Y'. An
// entry of -1 matches nothing, since callers count from 0.
char monitor_mark(const std::array<int, 2>& marked, int number, char first) {
    for (std::size_t i = 0; i < marked.size(); ++i) {
        if (marked[i] == number) {
            return static_cast<char>(first + static_cast<char>(i));
        }
    }
    return ' ';
}

int axes_section(Image& image, const DeviceMeter& meter, const StreamDevice& device, int y) {
    text(image, margin, y, "AXES", light_cyan);
    text(image, value_x, y, " value", grey);
    text(image, resolution_x, y, "resolution seen", grey);
    y += axis_row_px;
    // Subtracted in 64 bits, since a scale over the full 32-bit range would overflow an int.
    const double span = static_cast<double>(std::int64_t{device.axis_high} - device.axis_low);
    const int shown = std::min(device.axes(), most_axis_rows);
    for (int n = 0; n < shown; ++n) {
        const AxisSeen& axis = meter.axis(n);
        text(image, margin, y, std::to_string(n), grey);
        text(image, name_x, y, cut(name_of(device.axis_names, n), 10), white);
        const char mark = monitor_mark(device.monitor_axes, n, 'X');
        text(image, mark_x, y, std::string(1, mark), yellow);
        frame(image, bar_x, y, bar_px, glyph_px, dark_grey);
        // The value as a level from the scale's low end, the middle marked.
        const double part = span > 0 ? (axis.value - device.axis_low) / span : 0.0;
        // The frame takes a pixel at each end, leaving 198, and the 0.5 rounds to the nearest. A
        // value of 0 on the desktop's scale is just over half and fills 99.
        const int filled = static_cast<int>(part * (bar_px - 2) + 0.5);
        fill(image, bar_x + 1, y + 1, filled, glyph_px - 2, mark == ' ' ? green : yellow);
        // Drawn after the fill, which would otherwise cover the middle mark.
        line(image, bar_x + bar_px / 2, y, bar_x + bar_px / 2, y + glyph_px - 1, grey);
        const std::string value = std::to_string(axis.value);
        // Right-aligned in six characters, the width of "-32768", so the digits stay in line as
        // the value changes.
        text(image, value_x + text_width("------") - text_width(value), y, value, white);
        text(image, resolution_x, y, resolution_text(axis), grey);
        y += axis_row_px;
    }
    if (device.axes() > shown) {
        text(image, name_x, y, "and " + std::to_string(device.axes() - shown) + " more", grey);
        y += axis_row_px;
    }
    return y;
}

// A compass: the centre and the eight places around it, the place the hat holds lit.
void compass(Image& image, int x, int y, std::uint8_t bits) {
    // Right wins over left, and down over up below, should both bits be set. Bits 3 (up and right)
    // give dx 1 and dy -1, the top right cell; no bits light the centre.
    const int dx = (bits & hat_bits::right) != 0 ? 1 : (bits & hat_bits::left) != 0 ? -1 : 0;
    const int dy = (bits & hat_bits::down) != 0 ? 1 : (bits & hat_bits::up) != 0 ? -1 : 0;
    constexpr int cell = hat_px / 3;
    for (int row = -1; row <= 1; ++row) {
        for (int column = -1; column <= 1; ++column) {
            const int cx = x + (column + 1) * cell;
            const int cy = y + (row + 1) * cell;
            if (row == dy && column == dx) {
                fill(image, cx + 1, cy + 1, cell - 2, cell - 2, light_green);
            } else {
                frame(image, cx + 1, cy + 1, cell - 2, cell - 2, dark_grey);
            }
        }
    }
}

int hats_section(Image& image, const DeviceMeter& meter, const StreamDevice& device, int y) {
    text(image, margin, y, "HATS", light_cyan);
    y += axis_row_px;
    // 624 / 64 gives nine hats a row; further ones wrap to the next.
    const int a_row = (devices_picture_width - 2 * margin) / hat_pitch;
    for (int n = 0; n < device.hats; ++n) {
        const int x = margin + (n % a_row) * hat_pitch;
        const int top = y + (n / a_row) * (hat_px + 4);
        text(image, x, top + hat_px / 2 - glyph_px / 2, std::to_string(n), grey);
        compass(image, x + 2 * glyph_px + 4, top, meter.hat(n));
    }
    // Rounds up to whole rows: ten hats take two rows, so y moves on by 2 * 28 + 4 = 60.
    return y + ((device.hats + a_row - 1) / a_row) * (hat_px + 4) + 4;
}

int buttons_section(Image& image, const DeviceMeter& meter, const StreamDevice& device, int y) {
    text(image, margin, y, "BUTTONS", light_cyan);
    y += axis_row_px;
    // The division comes first so that only whole rows count. From y = 200 there are 252 / 26 = 9
    // rows, room for 72 boxes.
    const int room = (foot_y - y) / box_pitch_y * boxes_a_row;
    // One place is held back for the "more" note, so with room for 72 at most 71 boxes are drawn.
    // The max keeps the count from going negative when no row fits.
    const int shown = std::min(device.buttons(), std::max(0, room - 1));
    for (int n = 0; n < shown; ++n) {
        const int x = margin + (n % boxes_a_row) * box_pitch_x;
        const int top = y + (n / boxes_a_row) * box_pitch_y;
        const bool down = meter.button(n);
        const char mark = monitor_mark(device.monitor_buttons, n, 'A');
        // A held button's box is filled with a bright colour, so its text turns black to stay
        // readable.
        const int ink = down ? black : grey;
        if (down) {
            fill(image, x, top, box_width, box_height, mark == ' ' ? light_green : yellow);
        } else {
            frame(image, x, top, box_width, box_height, mark == ' ' ? dark_grey : yellow);
        }
        text(image, x + 3, top + 3, std::to_string(n), down ? black : white);
        if (mark != ' ') {
            text(image, x + box_width - glyph_px - 3, top + 3, std::string(1, mark),
                 down ? black : yellow);
        }
        text(image, x + 3, top + 12, cut(name_of(device.button_names, n), 8), ink);
        const auto n_at = static_cast<std::size_t>(n);
        // The analogue list may be shorter than the button list, so its length is checked first.
        if (n_at < device.analogue.size() && device.analogue[n_at]) {
            // A level: a line along the box's foot as long as the button is pressed in.
            const int long_px = (box_width - 2) * meter.level(n) / full_level;
            // A full level reaches x + 72, the last pixel inside the frame. Multiplying before
            // dividing keeps the fraction: level 32768 gives 36.
            line(image, x + 1, top + box_height - 2, x + long_px, top + box_height - 2, light_cyan);
        }
    }
    // The note takes the place right after the last box, the one held back above.
    if (device.buttons() > shown) {
        const int x = margin + (shown % boxes_a_row) * box_pitch_x;
        const int top = y + (shown / boxes_a_row) * box_pitch_y;
        text(image, x + 3, top + 7, "+" + std::to_string(device.buttons() - shown) + " more", grey);
    }
    return y + ((shown + boxes_a_row) / boxes_a_row) * box_pitch_y;
}

}  // namespace

std::string rate_text(const ReportRate& rate) {
    // With no interval counted the rates are still 0, which would read as a measured 0 Hz.
    if (rate.intervals == 0) {
        return "move a control";
    }
    return decimal_1(rate.hz) + " Hz (" + decimal_1(rate.low_hz) + " to " +
           decimal_1(rate.high_hz) + ")";
}

std::string resolution_text(const AxisSeen& axis) {
    // A step needs two distinct values; until then it is 0 and says nothing of the resolution.
    if (axis.distinct < 2) {
        return "move it";
    }
    return "step " + std::to_string(axis.step) + ", " + std::to_string(axis.distinct) + " values";
}

Image devices_picture(const DeviceMeter& meter, std::string_view rumble_line) {
    Image image = blank_picture(devices_picture_width, devices_picture_height, black);
    text(image, margin, 4, "DEVICES", light_cyan);
    const std::string_view closes = "F12 closes";
    text(image, devices_picture_width - margin - text_width(closes), 4, closes, grey);
    const StreamDevice* device = meter.device();
    // Everything below reads through device, so the picture must be finished here when it is null.
    if (device == nullptr) {
        text(image, (devices_picture_width - text_width(no_joystick_text)) / 2,
             devices_picture_height / 2 - glyph_px / 2, no_joystick_text, white);
        return image;
    }
    // Cut to the columns between the margins, since a device's name can be of any length.
    text(image, margin, 20, cut(device->name, columns), white);
    text(image, margin, 32,
         "GUID " + device->guid + (device->game_controller ? "  game controller" : "  joystick"),
         grey);
    const ReportRate rate = meter.rate();
    text(image, margin, 44, "report rate " + rate_text(rate), white);
    int y = axes_section(image, meter, *device, 60);
    // A device without hats gets no heading either, and the buttons move up into the space.
    if (device->hats > 0) {
        y = hats_section(image, meter, *device, y + 4);
    }
    if (device->buttons() > 0) {
        // The returned y is not needed: the foot has its own fixed place.
        buttons_section(image, meter, *device, y + 4);
    }
    const std::string_view keys = "motors: 1 low  2 high  3 both  4 triggers  0 stop";
    text(image, margin, foot_y, "RUMBLE", light_cyan);
    // What the motors do now replaces the key help and shows in white, so the two are told apart.
    text(image, margin, foot_y + 12, rumble_line.empty() ? keys : rumble_line,
         rumble_line.empty() ? grey : white);
    return image;
}

}  // namespace axisprobe
