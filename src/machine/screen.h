// Screen: the emulated 16-colour display adapter (pixels, text grid and window, cursor,
// pen, images) with a shadow grid of what was printed into each text cell.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "machine/changed_regions.h"
#include "machine/display.h"
#include "machine/image.h"

namespace axisprobe {

// What was last printed into a text cell: its code-page-437 character and colour.
struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t colour = 0;
    bool printed = false;  // false for a cell never printed since the last clear
};

// The pen of the draw strings: position and colour persist between calls.
struct Pen {
    int x = 0;
    int y = 0;
    int colour = 15;
};

class Screen {
public:
    static constexpr int width_px = 640;
    static constexpr int height_px = 480;

    explicit Screen(Display& display);

    // vga16: 640 x 480, 80 x 30 grid, window all rows but the last, text and pen colour 15,
    // pen at (0, 0).
    // text: the text mode's own 80 x 25 grid, window rows 1 to 24, text colour 7.
    // Both clear the screen; the Display is asked first and a refusal is a DisplayFault.
    void set_mode(Mode mode);
    // Either may be left unchanged. Grids: text 40 x 50, 80 x 25, 80 x 50, 40 x 25; vga16
    // 80 x 30, 80 x 60. Any other, or one the Display refuses, is a DisplayFault. A change
    // of grid (even to the same one) clears the screen, makes the text window all rows but
    // the last and puts the cursor at row 1, column 1.
    void set_width(std::optional<int> columns, std::optional<int> rows);
    // 1 <= top <= bottom <= rows, else a DisplayFault; the cursor goes to row top, column 1.
    void set_text_window(int top, int bottom);
    // The whole screen colour 0 and every cell unprinted, whatever the window.
    void clear();
    // Either may be omitted and is kept. A row outside the window other than the screen's
    // last row, or a column outside the grid, is a DisplayFault.
    void locate(std::optional<int> row, std::optional<int> column);
    // 0 to 15, else a DisplayFault.
    void set_color(int colour);
    // Bytes are code-page-437 codes, each a glyph. A character that would pass the last
    // column wraps first. end_line goes to column 1 of the next row, scrolling the window
    // on its bottom row; on the screen's last row outside the window the cursor stays on
    // that row at column 1 and nothing scrolls (wrapping there does the same).
    void print_text(std::string_view s, bool end_line);
    void print_number(std::int16_t n, bool end_line);
    // The value is a 16-bit integer or a single-precision real, both exact as double.
    void print_using(std::string_view picture, double value, bool end_line);
    // Both ends included, clipped, painted (not XOR); no colour = the text colour. The pen
    // takes the colour and the end point. vga16 only, else a DisplayFault.
    void draw_line(int x1, int y1, int x2, int y2, std::optional<int> colour = std::nullopt);
    // Runs a draw string with the pen (see draw_string.h). vga16 only.
    void draw_path(std::string_view s);
    // Every pixel of the rectangle, corners included and in either order; it must lie
    // wholly on the screen in vga16, else a DisplayFault.
    Image capture(int x1, int y1, int x2, int y2) const;
    // XORs the image in with its top-left corner at (x, y); twice restores the screen. An
    // image not wholly on the screen (or text mode) is a DisplayFault and changes nothing.
    void put_xor(int x, int y, const Image& image);

    // Read access for platforms, snapshots and tests.
    Mode mode() const { return mode_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int window_top() const { return window_top_; }
    int window_bottom() const { return window_bottom_; }
    int cursor_row() const { return cursor_row_; }
    // columns() + 1 right after a print that filled the last column: the next character
    // printed wraps to the next row first.
    int cursor_column() const { return cursor_column_; }
    int text_colour() const { return text_colour_; }
    const Pen& pen() const { return pen_; }
    // Row and column count from 1.
    const Cell& cell(int row, int column) const;
    // The 640 x 480 picture of vga16, colour indices row by row.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::uint8_t pixel(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y * width_px + x)];
    }
    // The picture as a person sees it: vga16 as its pixels, a text mode drawn from its
    // cells with the 8 x 8 font at columns*8 x rows*8. Returns width and height.
    void render(std::vector<std::uint8_t>& out, int& width, int& height) const;
    // Grows on every operation that may change what the screen shows.
    std::uint64_t change_count() const { return change_count_; }

    // What changed on the picture since the host last took the changes: rectangles of
    // render()'s picture, in its pixels (vga16: 640 x 480; a text mode: columns*8 x rows*8,
    // a cell 8 x 8 at ((column-1)*8, (row-1)*8)). Together they hold every pixel that
    // changed, and may hold some that did not: printing what a cell already shows marks
    // nothing, a line marks the bounds of the pixels it changed, an image its rectangle,
    // scrolling the window's rows; a change of mode or grid and clear() mark the whole
    // picture (whose size may be new). A host that shows the picture takes them when it
    // shows it, which also starts the next set empty:
    //     for (const Region& r : screen.take_changes()) { send the pixels of r }
    bool has_changes() const { return !changes_.empty(); }
    const ChangedRegions& changes() const { return changes_; }
    ChangedRegions take_changes() {
        const ChangedRegions taken = changes_;
        changes_.clear();
        return taken;
    }
    // The size of render()'s picture, and the whole of it as a region.
    int picture_width() const;
    int picture_height() const;
    Region picture() const { return Region{0, 0, picture_width(), picture_height()}; }

private:
    // A new grid: text window all rows but the last, screen cleared.
    void reset_grid();
    // To column 1 of the next row, scrolling the window on its bottom row.
    void new_line();
    void scroll_window_up();
    void put_char(int row, int column, std::uint8_t ch);
    void plot_line(int x1, int y1, int x2, int y2, int colour);
    static void plot_line_sink(void* screen, int x1, int y1, int x2, int y2, int colour);
    // Marks a region of the picture as changed, clipped to the picture.
    void mark(const Region& region);
    // The picture rectangle of rows first..last (whole rows), or of one cell.
    Region rows_region(int first, int last) const;
    Region cell_region(int row, int column) const;
    Cell& cell_at(int row, int column) {
        return cells_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
    }

    Display& display_;
    Mode mode_ = Mode::text;
    int columns_ = 80;
    int rows_ = 25;
    int window_top_ = 1;
    int window_bottom_ = 24;
    int cursor_row_ = 1;
    int cursor_column_ = 1;
    int text_colour_ = 7;
    Pen pen_;
    std::vector<Cell> cells_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t change_count_ = 0;
    ChangedRegions changes_;
};

}  // namespace axisprobe
