// Screen: the emulated adapter. vga16 keeps a 640 x 480 buffer of colour indices with
// text drawn into it; the text modes keep only their cells. Both keep the shadow cells.
#include "machine/screen.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "machine/draw_string.h"
#include "machine/faults.h"
#include "machine/font.h"
#include "machine/number_format.h"

namespace axisprobe {

namespace {

// Holds the state of an emulated display: character cells in every mode, and in vga16 also a
// buffer of colour indices that text, lines and images share. set_mode and set_width check a
// request, then rebuild the grid through reset_grid and tell the display. Text runs from
// print_text through new_line and put_char, and lines from draw_line or draw_path end in
// plot_line. What changes is marked as regions in changes_, clipped to the picture, and
// change_count_ rises with each clear, print, draw or put_xor that completes. Rows and columns
// count from 1, pixels from 0.
constexpr int max_cells = 80 * 60;
constexpr int glyph_px = 8;

struct Grid {
    Mode mode;
    int columns;
    int rows;
};

// The grids the adapter has.
constexpr Grid grids[] = {
    {Mode::text, 40, 50}, {Mode::text, 80, 25},  {Mode::text, 80, 50},
    {Mode::text, 40, 25}, {Mode::vga16, 80, 30}, {Mode::vga16, 80, 60},
};

// Columns and rows must match one entry together: 40 x 25 is a text grid, but vga16 has no
// 40-column one.
bool adapter_has_grid(Mode mode, int columns, int rows) {
    return std::any_of(std::begin(grids), std::end(grids), [&](const Grid& g) {
        return g.mode == mode && g.columns == columns && g.rows == rows;
    });
}

void check_colour(int colour) {
    if (colour < 0 || colour > 15) {
        throw DisplayFault("colour outside 0 to 15");
    }
}

// plot_line's product 2 * i * minor can pass 64 bits when the ends lie near the limits of int.
__extension__ using Wide = __int128;

}  // namespace

Screen::Screen(Display& display) : display_(display) {
    // Room for the largest grid, 80 x 60, so a later change of grid does not reallocate the cells.
    cells_.reserve(max_cells);
    cells_.resize(static_cast<std::size_t>(columns_ * rows_));
    // Full size whatever the mode, so entering vga16 needs no new buffer.
    pixels_.assign(static_cast<std::size_t>(width_px * height_px), 0);
}

// The display is asked before anything is altered, so a refused mode leaves the screen as it was.
void Screen::set_mode(Mode mode) {
    if (!display_.can_show_mode(mode)) {
        throw DisplayFault("the display cannot give this mode");
    }
    mode_ = mode;
    if (mode == Mode::vga16) {
        columns_ = 80;
        rows_ = 30;
        text_colour_ = 15;
        pen_ = Pen{0, 0, 15};
    } else {
        columns_ = 80;
        rows_ = 25;
        text_colour_ = 7;
    }
    // The grid is rebuilt before the display is told, because the display is handed this screen
    // and may read it.
    reset_grid();
    display_.changed(*this, ScreenChange::mode);
}

// A dimension left out keeps its present value: at 80 x 25 in text mode, asking for 40 columns
// alone gives 40 x 25. The colour and the pen are kept, the contents are not.
void Screen::set_width(std::optional<int> columns, std::optional<int> rows) {
    const int c = columns.value_or(columns_);
    const int r = rows.value_or(rows_);
    if (!adapter_has_grid(mode_, c, r) || !display_.can_show_grid(mode_, c, r)) {
        throw DisplayFault("the display cannot give this text grid");
    }
    columns_ = c;
    rows_ = r;
    reset_grid();
    display_.changed(*this, ScreenChange::grid);
}

// The window leaves the last row out: 25 rows give a window of 1 to 24. clear comes last because
// it puts the cursor at the new window's top and marks the whole picture at its new size.
void Screen::reset_grid() {
    cells_.assign(static_cast<std::size_t>(columns_ * rows_), Cell{});
    window_top_ = 1;
    window_bottom_ = rows_ - 1;
    clear();
}

// Unlike the default window, this one may include the last row. The cursor moves to its first row
// and the picture stays as it is.
void Screen::set_text_window(int top, int bottom) {
    if (top < 1 || top > bottom || bottom > rows_) {
        throw DisplayFault("text window outside the screen");
    }
    window_top_ = top;
    window_bottom_ = bottom;
    cursor_row_ = top;
    cursor_column_ = 1;
}

// Blanks the whole screen, rows outside the text window included, and keeps the window.
void Screen::clear() {
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    std::fill(cells_.begin(), cells_.end(), Cell{});
    cursor_row_ = window_top_;
    cursor_column_ = 1;
    ++change_count_;
    // Whatever was marked before lies on this picture or on one of an older grid.
    changes_.clear();
    changes_.add(picture());
}

int Screen::picture_width() const { return mode_ == Mode::vga16 ? width_px : columns_ * glyph_px; }

int Screen::picture_height() const { return mode_ == Mode::vga16 ? height_px : rows_ * glyph_px; }

void Screen::mark(const Region& region) { changes_.add(intersected(region, picture())); }

// Rows first to last, both included. A row is 8 pixels high in text modes and 16 or 8 in vga16, so
// rows 1 to 24 of a text grid span y 0 to 191.
Region Screen::rows_region(int first, int last) const {
    const int row_px = picture_height() / rows_;
    return Region{0, (first - 1) * row_px, picture_width(), (last - first + 1) * row_px};
}

Region Screen::cell_region(int row, int column) const {
    const int row_px = picture_height() / rows_;
    return Region{(column - 1) * glyph_px, (row - 1) * row_px, glyph_px, row_px};
}

// Both values are checked before either is stored, so a fault leaves the cursor in place. The last
// row is allowed even outside the window.
void Screen::locate(std::optional<int> row, std::optional<int> column) {
    if (row) {
        const bool in_window = *row >= window_top_ && *row <= window_bottom_;
        if (!in_window && *row != rows_) {
            throw DisplayFault("row outside the text window");
        }
    }
    if (column && (*column < 1 || *column > columns_)) {
        throw DisplayFault("column outside the screen");
    }
    cursor_row_ = row.value_or(cursor_row_);
    cursor_column_ = column.value_or(cursor_column_);
}

void Screen::set_color(int colour) {
    check_colour(colour);
    text_colour_ = colour;
}

void Screen::print_text(std::string_view s, bool end_line) {
    for (const char ch : s) {
        // The wrap waits for the next character: after 80 characters on an 80-column row the
        // cursor stands at column 81, and end_line then moves down one row, not two. Each byte is
        // drawn as a glyph, control codes too.
        if (cursor_column_ > columns_) {
            new_line();
        }
        put_char(cursor_row_, cursor_column_, static_cast<std::uint8_t>(ch));
        ++cursor_column_;
    }
    if (end_line) {
        new_line();
    }
    ++change_count_;
}

// On the screen's last row outside the window (where locate may go) the cursor stays
// on that row: nothing scrolls, the row is written over from column 1.
void Screen::new_line() {
    cursor_column_ = 1;
    // Tested first, so a window that reaches the last row scrolls there.
    if (cursor_row_ == window_bottom_) {
        scroll_window_up();
    } else if (cursor_row_ >= window_top_ && cursor_row_ < window_bottom_) {
        ++cursor_row_;
    }
}

void Screen::scroll_window_up() {
    const auto cols = static_cast<std::size_t>(columns_);
    const auto top = static_cast<std::size_t>(window_top_ - 1);
    const auto bottom = static_cast<std::size_t>(window_bottom_ - 1);
    // The ranges overlap, which std::copy allows here because the destination begins before the
    // source. A one-row window copies nothing and is only blanked.
    std::copy(cells_.begin() + static_cast<std::ptrdiff_t>((top + 1) * cols),
              cells_.begin() + static_cast<std::ptrdiff_t>((bottom + 1) * cols),
              cells_.begin() + static_cast<std::ptrdiff_t>(top * cols));
    std::fill_n(cells_.begin() + static_cast<std::ptrdiff_t>(bottom * cols), cols, Cell{});
    if (mode_ == Mode::vga16) {
        // One text row of pixels: 640 * 16 = 10240 bytes at 30 rows. Lines and images inside the
        // window scroll along with the text.
        const auto row_bytes = static_cast<std::size_t>(width_px * (height_px / rows_));
        std::uint8_t* base = pixels_.data();
        std::memmove(base + top * row_bytes, base + (top + 1) * row_bytes,
                     (bottom - top) * row_bytes);
        std::memset(base + bottom * row_bytes, 0, row_bytes);
    }
    mark(rows_region(window_top_, window_bottom_));
}

void Screen::put_char(int row, int column, std::uint8_t ch) {
    const Cell printed{ch, static_cast<std::uint8_t>(text_colour_), true};
    Cell& cell = cell_at(row, column);
    // A printed space differs from a cell never printed, so the first print into an empty cell is
    // marked even when it shows nothing.
    if (mode_ != Mode::vga16) {
        // The text picture is drawn from the cells.
        if (cell.ch != printed.ch || cell.colour != printed.colour || !cell.printed) {
            mark(cell_region(row, column));
        }
        cell = printed;
        return;
    }
    cell = printed;
    // 80 x 30 cells are 16 pixels high: each glyph row is drawn twice.
    const int cell_height = height_px / rows_;
    const auto& glyph = font_8x8[ch];
    const auto colour = static_cast<std::uint8_t>(text_colour_);
    std::uint8_t* p = pixels_.data() + (row - 1) * cell_height * width_px + (column - 1) * glyph_px;
    bool changed = false;
    for (int y = 0; y < cell_height; ++y, p += width_px) {
        // Scales the pixel row to one of the 8 glyph rows: at height 16, y 4 and 5 both give row
        // 2; at height 8 it is one to one.
        const std::uint8_t bits = glyph[static_cast<std::size_t>(y * glyph_px / cell_height)];
        std::array<std::uint8_t, glyph_px> line{};
        for (int x = 0; x < glyph_px; ++x) {
            // Clear bits are written as colour 0, so a character covers whatever was drawn beneath
            // it.
            line[static_cast<std::size_t>(x)] = (bits & (0x80 >> x)) ? colour : std::uint8_t{0};
        }
        // Compares pixels rather than cells, since lines and put_xor alter the picture without
        // touching the cells.
        if (std::memcmp(p, line.data(), line.size()) != 0) {
            std::memcpy(p, line.data(), line.size());
            changed = true;
        }
    }
    if (changed) {
        mark(cell_region(row, column));
    }
}

void Screen::print_number(std::int16_t n, bool end_line) { print_text(format_number(n), end_line); }

void Screen::print_using(std::string_view picture, double value, bool end_line) {
    print_text(format_using(picture, value), end_line);
}

void Screen::draw_line(int x1, int y1, int x2, int y2, std::optional<int> colour) {
    if (mode_ != Mode::vga16) {
        throw DisplayFault("lines need the graphics mode");
    }
    const int c = colour.value_or(text_colour_);
    // Checked before plotting, so a bad colour leaves both picture and pen unchanged.
    check_colour(c);
    plot_line(x1, y1, x2, y2, c);
    // The pen goes to the line's end even when that is off the screen, and the next draw_path
    // starts from there.
    pen_.colour = c;
    pen_.x = x2;
    pen_.y = y2;
    ++change_count_;
}

void Screen::draw_path(std::string_view s) {
    if (mode_ != Mode::vga16) {
        throw DisplayFault("draw strings need the graphics mode");
    }
    // The pen is kept between calls, so position and colour carry on from one draw string to the
    // next.
    run_draw_string(s, pen_, LineSink{this, &Screen::plot_line_sink});
    ++change_count_;
}

// A plain function for LineSink, which carries the screen as an untyped pointer; it must be given
// a Screen.
void Screen::plot_line_sink(void* screen, int x1, int y1, int x2, int y2, int colour) {
    static_cast<Screen*>(screen)->plot_line(x1, y1, x2, y2, colour);
}

// Bresenham's line, both ends included, visited only where its major coordinate lies on
// the screen: the minor offset at step i is i * minor / major rounded to nearest, halves
// away from the start, which is exact for horizontal, vertical and 45-degree lines.
void Screen::plot_line(int x1, int y1, int x2, int y2, int colour) {
    // Widened first, because the difference of two int coordinates can overflow int.
    const std::int64_t dx = std::abs(static_cast<std::int64_t>(x2) - x1);
    const std::int64_t dy = std::abs(static_cast<std::int64_t>(y2) - y1);
    const int sx = x2 >= x1 ? 1 : -1;
    const int sy = y2 >= y1 ? 1 : -1;
    const bool x_major = dx >= dy;
    const std::int64_t major = x_major ? dx : dy;
    const std::int64_t minor = x_major ? dy : dx;
    const std::int64_t major_start = x_major ? x1 : y1;
    const std::int64_t minor_start = x_major ? y1 : x1;
    const int major_step = x_major ? sx : sy;
    const int minor_step = x_major ? sy : sx;
    const std::int64_t major_limit = x_major ? width_px : height_px;
    const std::int64_t minor_limit = x_major ? height_px : width_px;

    // Steps i for which major_start + major_step * i lies in [0, major_limit).
    std::int64_t lo = major_step > 0 ? -major_start : major_start - (major_limit - 1);
    std::int64_t hi = major_step > 0 ? major_limit - 1 - major_start : major_start;
    lo = std::max<std::int64_t>(lo, 0);
    hi = std::min<std::int64_t>(hi, major);
    const auto c = static_cast<std::uint8_t>(colour);
    // The bounds of the pixels that change.
    std::int64_t left = width_px;
    std::int64_t top = height_px;
    std::int64_t right = -1;
    std::int64_t bottom = -1;
    for (std::int64_t i = lo; i <= hi; ++i) {
        const std::int64_t offset =
            major == 0
                ? 0
                : static_cast<std::int64_t>((Wide{2} * i * minor + major) / (Wide{2} * major));
        const std::int64_t m = major_start + major_step * i;
        const std::int64_t n = minor_start + minor_step * offset;
        // Skips the step rather than ending the loop, since a slanted line may enter the screen
        // later.
        if (n < 0 || n >= minor_limit) {
            continue;
        }
        const std::int64_t x = x_major ? m : n;
        const std::int64_t y = x_major ? n : m;
        std::uint8_t& pixel = pixels_[static_cast<std::size_t>(y * width_px + x)];
        if (pixel != c) {
            pixel = c;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // right is still -1 when no pixel changed, as when a line is drawn again in its own colour;
    // then nothing is marked.
    if (right >= 0) {
        mark(Region{static_cast<int>(left), static_cast<int>(top),
                    static_cast<int>(right - left + 1), static_cast<int>(bottom - top + 1)});
    }
}

// The corners may come in any order and both are included, so two equal corners give a 1 x 1
// image. A rectangle partly off the screen is refused, not clipped.
Image Screen::capture(int x1, int y1, int x2, int y2) const {
    if (mode_ != Mode::vga16) {
        throw DisplayFault("capture needs the graphics mode");
    }
    const int left = std::min(x1, x2);
    const int right = std::max(x1, x2);
    const int top = std::min(y1, y2);
    const int bottom = std::max(y1, y2);
    if (left < 0 || top < 0 || right >= width_px || bottom >= height_px) {
        throw DisplayFault("capture rectangle not on the screen");
    }
    Image image;
    image.width = right - left + 1;
    image.height = bottom - top + 1;
    image.pixels.resize(static_cast<std::size_t>(image.width * image.height));
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* src = pixels_.data() + (top + y) * width_px + left;
        std::copy_n(src, image.width, image.pixels.data() + y * image.width);
    }
    return image;
}

void Screen::put_xor(int x, int y, const Image& image) {
    if (mode_ != Mode::vga16) {
        throw DisplayFault("images need the graphics mode");
    }
    const std::int64_t w = image.width;
    const std::int64_t h = image.height;
    // Done in 64 bits so that w * h and x + w cannot overflow. The pixel count must match the
    // size, or the loop below would read past the image.
    if (w < 0 || h < 0 || static_cast<std::int64_t>(image.pixels.size()) != w * h || x < 0 ||
        y < 0 || x + w > width_px || y + h > height_px) {
        throw DisplayFault("image not wholly on the screen");
    }
    const std::uint8_t* src = image.pixels.data();
    std::uint8_t* dst = pixels_.data() + y * width_px + x;
    std::uint8_t any = 0;
    for (std::int64_t row = 0; row < h; ++row, src += w, dst += width_px) {
        for (std::int64_t i = 0; i < w; ++i) {
            // Keeping the low four bits holds the screen's indices within 0 to 15. Putting the
            // same image twice at one place restores what was there.
            const auto bits = static_cast<std::uint8_t>(src[i] & 0x0F);
            dst[i] ^= bits;
            any |= bits;
        }
    }
    // An image of zeros, or an empty one, changes no pixel and marks nothing.
    if (any != 0) {
        mark(Region{x, y, image.width, image.height});
    }
    ++change_count_;
}

const Cell& Screen::cell(int row, int column) const {
    // Throws std::out_of_range here, not the DisplayFault of the drawing calls.
    if (row < 1 || row > rows_ || column < 1 || column > columns_) {
        throw std::out_of_range("Screen::cell outside the grid");
    }
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
}

// In vga16 this is a copy of the buffer; in text modes the picture is built from the cells on each
// call. out is resized to fit, one colour index a pixel.
void Screen::render(std::vector<std::uint8_t>& out, int& width, int& height) const {
    if (mode_ == Mode::vga16) {
        out.assign(pixels_.begin(), pixels_.end());
        width = width_px;
        height = height_px;
        return;
    }
    width = columns_ * glyph_px;
    height = rows_ * glyph_px;
    // Zeroed first, because only the set bits of printed glyphs are written below.
    out.assign(static_cast<std::size_t>(width * height), 0);
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            const Cell& cell = cells_[static_cast<std::size_t>(r * columns_ + c)];
            if (!cell.printed) {
                continue;
            }
            const auto& glyph = font_8x8[cell.ch];
            std::uint8_t* p = out.data() + (r * glyph_px) * width + c * glyph_px;
            for (int y = 0; y < glyph_px; ++y, p += width) {
                for (int x = 0; x < glyph_px; ++x) {
                    // The highest bit is the leftmost pixel, as in put_char.
                    if (glyph[static_cast<std::size_t>(y)] & (0x80 >> x)) {
                        p[x] = cell.colour;
                    }
                }
            }
        }
    }
}

}  // namespace axisprobe
