// report.png's picture: fixed panels on a 640 x 480 picture, one count a pixel on the map.
#include "report/report_picture.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "machine/canvas.h"
#include "machine/palette.h"
#include "report/dead_zone.h"
#include "report/decimal_text.h"
#include "report/report_text.h"
#include "report/verdicts.h"

namespace axisprobe::report {

namespace {

using namespace colour;
// X and Y in the monitor's own colours.
constexpr std::array<int, 2> axis_colour = {light_cyan, light_red};
// The strips in the dark forms of the same colours, so that a gap's yellow stands out.
constexpr std::array<int, 2> strip_colour = {cyan, red};

constexpr int margin = 8;
constexpr int line_px = 10;  // a text line: the glyph and two pixels between lines

// The coverage map, one count a pixel, and the strips beside it.
constexpr int map_x = margin;
// Leaves room above the map for the title, its rule at 15 and the label at map_y - 12, which is
// 24.
constexpr int map_y = 36;
constexpr int strip_px = 12;
// Both strips start four pixels past the map: the Y strip at x 8 + 256 + 4 = 268, the X strip at y
// 36 + 256 + 4 = 296. They use the map's scale of one pixel a count, so a gap lines up with the
// map's column or row.
constexpr int y_strip_x = map_x + count_values + 4;
constexpr int x_strip_y = map_y + count_values + 4;
constexpr int marker_px = 5;
constexpr int gap_min_px = 3;
// Below the X strip and its gap markers: 296 + 12 + 5 + 4 = 317.
constexpr int axis_lines_y = x_strip_y + strip_px + marker_px + 4;

// The right column: the rest spot and the circularity, each a square with words beside it.
constexpr int right_x = 304;
constexpr int zoom_reach_counts = 11;
// The centre count and 11 on each side, 23 in all; at six pixels each, the panel is 138 pixels
// square. The circularity panel takes the same size.
constexpr int zoom_counts = 2 * zoom_reach_counts + 1;
constexpr int zoom_px_per_count = 6;
constexpr int panel_px = zoom_counts * zoom_px_per_count;
constexpr int panel_words_x = right_x + panel_px + 10;
constexpr int rest_y = map_y;
constexpr int circle_y = rest_y + panel_px + 24;

// Leaves two text lines for the axes above and two for the buttons below, so the verdicts start at
// 317 + 26 + 26 = 369. A third line in either place would need these moved.
constexpr int buttons_y = axis_lines_y + 2 * line_px + 6;
constexpr int verdicts_y = buttons_y + 2 * line_px + 6;
constexpr int verdict_columns = (picture_width - 2 * margin) / glyph_px;

std::string one(double v) { return decimal(v, text_places); }

// Rounds to the nearest pixel, halves away from zero: 127.5 gives 128. A plain cast would cut the
// fraction off and pull marks towards zero.
int px(double v) { return static_cast<int>(std::lround(v)); }

void title(Image& image, const Figures& f) {
    text(image, margin, 4, "AXISPROBE session report", white);
    std::string length = one(f.duration_s) + " s";
    if (f.passes_per_second) {
        length += "   " + one(*f.passes_per_second) + " passes a second";
    }
    // The text is measured first and then placed back from the right margin, so it ends there
    // whether or not the passes are in it.
    text(image, picture_width - margin - text_width(length), 4, length, light_grey);
    line(image, margin, 15, picture_width - margin - 1, 15, dark_grey);
}

// Drawn from the back to the front: blue blocks, grid, single positions, frame, rest markers. Each
// layer paints over the ones before it, so a change of order would hide the finer marks under the
// coarser ones.
void coverage_map(Image& image, const Figures& f) {
    std::string label = "coverage ";
    label += f.coverage_percent ? one(*f.coverage_percent) + " %" : std::string("none");
    text(image, map_x, map_y - 12, label, white);
    for (int cy = 0; cy < coverage_cells; ++cy) {
        for (int cx = 0; cx < coverage_cells; ++cx) {
            bool reached = false;
            for (int y = cy * coverage_cell_counts; y < (cy + 1) * coverage_cell_counts; ++y) {
                for (int x = cx * coverage_cell_counts; x < (cx + 1) * coverage_cell_counts; ++x) {
                    // The index must be laid out as in PositionMap, y * 256 + x: X 3, Y 2 is bit
                    // 515. One position read is enough to colour its whole block of 8 x 8.
                    reached =
                        reached || f.reached.test(static_cast<std::size_t>(y * count_values + x));
                }
            }
            if (reached) {
                fill(image, map_x + cx * coverage_cell_counts, map_y + cy * coverage_cell_counts,
                     coverage_cell_counts, coverage_cell_counts, blue);
            }
        }
    }
    // A line every 32 counts, the middle one brighter.
    for (int c = 32; c < count_values; c += 32) {
        const int colour = c == count_values / 2 ? light_grey : dark_grey;
        // Sets every second pixel only, so that the lines are dotted and the blocks show through.
        for (int i = 0; i < count_values; i += 2) {
            dot(image, map_x + c, map_y + i, colour);
            dot(image, map_x + i, map_y + c, colour);
        }
    }
    for (int y = 0; y < count_values; ++y) {
        for (int x = 0; x < count_values; ++x) {
            if (f.reached.test(static_cast<std::size_t>(y * count_values + x))) {
                dot(image, map_x + x, map_y + y, white);
            }
        }
    }
    // The frame lies one pixel outside the map, so that counts 0 and 255 stay visible.
    frame(image, map_x - 1, map_y - 1, count_values + 2, count_values + 2, light_grey);
    // A marker inside the map, never on its frame: the rest's in green, other rest places'
    // in yellow.
    const auto inside_x = [](int x) { return std::clamp(x, map_x, map_x + count_values - 1); };
    const auto inside_y = [](int y) { return std::clamp(y, map_y, map_y + count_values - 1); };
    // A box of seven pixels with a cross of fifteen through it, each end clamped on its own, so
    // near an edge the marker is cut off rather than moved. A rest at X 2 stands at pixel 10: the
    // box would start at 7 but starts at 8, ends at 13 and is six wide.
    const auto marker = [&](const Point& p, int colour) {
        const int x = map_x + px(p.x);
        const int y = map_y + px(p.y);
        const int left = inside_x(x - 3);
        const int top = inside_y(y - 3);
        frame(image, left, top, inside_x(x + 3) - left + 1, inside_y(y + 3) - top + 1, colour);
        line(image, inside_x(x - 7), y, inside_x(x + 7), y, colour);
        line(image, x, inside_y(y - 7), x, inside_y(y + 7), colour);
    };
    // Starts at 1 because entry 0 is the rest itself. That one is drawn after the loop, so its
    // green lies on top where markers meet.
    for (std::size_t i = 1; i < f.rest_places.size(); ++i) {
        marker(f.rest_places[i].centre, yellow);
    }
    if (f.rest_position) {
        marker(*f.rest_position, light_green);
    }
    if (!f.coverage_percent) {
        const std::string none = "no position read";
        text(image, map_x + (count_values - text_width(none)) / 2, map_y + count_values / 2 - 4,
             none, light_grey);
    }
}

// The strip of one axis: each count read in the axis's dark colour, each gap in yellow
// with a marker beside it (a gap narrower than gap_min_px is drawn that wide, centred on
// it, so that a one-count gap shows), the rest never read grey.
void strip(Image& image, const AxisFigures& a, int axis) {
    const bool across = axis == axis_x;
    const auto band = [&](int c, int colour) {
        if (across) {
            fill(image, map_x + c, x_strip_y, 1, strip_px, colour);
        } else {
            fill(image, y_strip_x, map_y + c, strip_px, 1, colour);
        }
    };
    // Paints all counts first, read or not; the gaps then go over the grey in yellow. What stays
    // grey was not read but lies outside the gaps, below min or above max.
    for (int c = 0; c < count_values; ++c) {
        band(c, a.read.test(static_cast<std::size_t>(c))
                    ? strip_colour[static_cast<std::size_t>(axis)]
                    : dark_grey);
    }
    for (const Gap& g : a.gaps) {
        // Pixels to add on each side of a narrow gap. One count: (3 - 1 + 1) / 2 = 1, so three
        // pixels are drawn. Two counts: (3 - 2 + 1) / 2 = 1, so four, which keeps the gap in the
        // middle. From three counts on it is 0 and the gap has its true width.
        const int widen = std::max(0, gap_min_px - (g.last - g.first + 1) + 1) / 2;
        for (int c = std::max(g.first - widen, 0); c <= std::min(g.last + widen, count_values - 1);
             ++c) {
            band(c, yellow);
        }
        // Whole-number halving: a gap of 118 to 124 is marked at 121, one of 200 to 201 at 200.
        const int middle = (g.first + g.last) / 2;
        // Step i draws a line of 2i + 1 pixels, one pixel further from the strip each time: 1, 3,
        // 5, 7 and 9. The tip therefore touches the gap's side.
        for (int i = 0; i < marker_px; ++i) {
            // A small triangle pointing at the gap.
            if (across) {
                line(image, map_x + middle - i, x_strip_y + strip_px + 1 + i, map_x + middle + i,
                     x_strip_y + strip_px + 1 + i, yellow);
            } else {
                line(image, y_strip_x + strip_px + 1 + i, map_y + middle - i,
                     y_strip_x + strip_px + 1 + i, map_y + middle + i, yellow);
            }
        }
    }
    if (across) {
        text(image, map_x + count_values + 4, x_strip_y + 2, "X", light_cyan);
    } else {
        text(image, y_strip_x + 2, map_y - 12, "Y", light_red);
    }
}

// v.axis is optional, and an empty one equals no number, so a verdict that belongs to no axis does
// not match.
bool has_code(const std::vector<Verdict>& list, int axis, const char* code) {
    return std::any_of(list.begin(), list.end(),
                       [&](const Verdict& v) { return v.axis == axis && v.code == code; });
}

// "X 2 to 253, gaps 118-124 200-201", as many gaps as fit and the number of the others; a
// dead axis "X dead at 255", a lost one "X 0 to 255, silent from 12.3 s".
void axis_line(Image& image, const Figures& f, const std::vector<Verdict>& list, int axis, int y) {
    // The cases are tried one after the other and each returns, so an axis gets only the first
    // that fits. The test for an axis that never answered must come first: the lines after it read
    // min and max, which such an axis does not have.
    const AxisFigures& a = f.axes[static_cast<std::size_t>(axis)];
    const std::string name = axis == axis_x ? "X " : "Y ";
    const int colour = axis_colour[static_cast<std::size_t>(axis)];
    if (!a.answered()) {
        text(image, map_x, y, name + "never answered", light_red);
        return;
    }
    if (has_code(list, axis, "axis_dead")) {
        text(image, map_x, y, name + "dead at " + std::to_string(*a.min), light_red);
        return;
    }
    const std::string counts = name + std::to_string(*a.min) + " to " + std::to_string(*a.max);
    text(image, map_x, y, counts, colour);
    // silent_since_s is read here on the strength of the verdict alone, so axis_lost must go only
    // to an axis that has it.
    if (has_code(list, axis, "axis_lost")) {
        text(image, map_x + text_width(counts), y, ", silent from " + one(*a.silent_since_s) + " s",
             light_red);
        return;
    }
    if (a.range() == 0) {
        text(image, map_x + text_width(counts), y, ", did not move", yellow);
        return;
    }
    // The characters left for the gaps: the columns up to the right-hand panels, less one kept
    // free and less the counts already written.
    const int columns = (right_x - map_x) / glyph_px - 1 - static_cast<int>(counts.size());
    std::string gaps = a.gaps.empty() ? ", no gaps" : ", gaps";
    std::size_t shown = 0;
    for (const Gap& g : a.gaps) {
        std::string one_gap(1, ' ');
        one_gap += std::to_string(g.first);
        if (g.last != g.first) {
            one_gap += '-';
            one_gap += std::to_string(g.last);
        }
        // The tail that would be needed if this gap were the last one shown. Its length is added
        // to the test so that a gap is taken only when the tail still fits after it. With five
        // gaps the first is taken only if " +4" fits too, and " +4" is just what is written if the
        // second does not fit. The last gap needs no tail, so it may use the whole width.
        const std::string rest = " +" + std::to_string(a.gaps.size() - shown - 1);
        const bool last = shown + 1 == a.gaps.size();
        if (static_cast<int>(gaps.size() + one_gap.size() + (last ? 0 : rest.size())) > columns) {
            gaps += " +" + std::to_string(a.gaps.size() - shown);
            break;
        }
        gaps += one_gap;
        ++shown;
    }
    // The colour speaks for the axis as a whole: one gap_worn verdict turns the line red, gaps
    // without it yellow, no gaps green.
    const bool worn = has_code(list, axis, "gap_worn");
    text(image, map_x + text_width(counts), y, gaps,
         a.gaps.empty() ? light_green
         : worn         ? light_red
                        : yellow);
}

// y is passed by reference and moved down a line, so that calls in a row stack their lines.
// Callers add a few pixels to it themselves to set groups apart.
void words(Image& image, int x, int& y, const std::string& s, int colour) {
    text(image, x, y, s, colour);
    y += line_px;
}

// The rest spot: 11 counts each way around the rest position, six pixels a count; the
// positions read in blue, the noise of one rest period as a yellow box around the centre,
// the spread of the rest periods' centres (the drift) in magenta.
void rest_panel(Image& image, const Figures& f) {
    text(image, right_x, rest_y - 12, "rest", white);
    frame(image, right_x - 1, rest_y - 1, panel_px + 2, panel_px + 2, light_grey);
    int y = rest_y + 2;
    // Everything below reads the rest position and both axes' rests without a further check, so
    // all three must be there.
    if (!f.rest_position || !f.axes[0].rest || !f.axes[1].rest) {
        words(image, panel_words_x, y, "no still period", yellow);
        // The second is written out here while the counts come from still_counts: a change of
        // still_min_us must be made in these words too.
        words(image, panel_words_x, y, "of 1 s within", yellow);
        words(image, panel_words_x, y, std::to_string(still_counts) + " counts", yellow);
        return;
    }
    const Point rest = *f.rest_position;
    // The rounded rest goes in the middle square. A rest at X 127.4 gives 127 - 11 = 116, so the
    // panel shows counts 116 to 138.
    const int left = px(rest.x) - zoom_reach_counts;
    const int top = px(rest.y) - zoom_reach_counts;
    // The middle of count c's square, for a count with decimals.
    const auto zoom_x = [&](double c) {
        // Decimals are kept until the pixels are rounded. With left at 116, count 127.4 is 11.4 *
        // 6 = 68.4, rounded to 68, plus 3 to reach the square's middle: right_x + 71.
        return right_x + px((c - left) * zoom_px_per_count) + zoom_px_per_count / 2;
    };
    const auto zoom_y = [&](double c) {
        return rest_y + px((c - top) * zoom_px_per_count) + zoom_px_per_count / 2;
    };
    for (int cy = 0; cy < zoom_counts; ++cy) {
        for (int cx = 0; cx < zoom_counts; ++cx) {
            const int x = left + cx;
            const int yc = top + cy;
            // Near the ends of the counts the panel reaches past them; those squares are grey. The
            // test must come before the map is read: X -1 in row 5 would otherwise be bit 1279,
            // which is X 255 of row 4.
            if (x < 0 || yc < 0 || x >= count_values || yc >= count_values) {
                fill(image, right_x + cx * zoom_px_per_count, rest_y + cy * zoom_px_per_count,
                     zoom_px_per_count, zoom_px_per_count, dark_grey);
            } else if (f.reached.test(static_cast<std::size_t>(yc * count_values + x))) {
                // One pixel short each way, so that a seam stays between neighbouring squares and
                // single counts can be told apart.
                fill(image, right_x + cx * zoom_px_per_count, rest_y + cy * zoom_px_per_count,
                     zoom_px_per_count - 1, zoom_px_per_count - 1, blue);
            }
        }
    }
    const Rest& rx = *f.axes[axis_x].rest;
    const Rest& ry = *f.axes[axis_y].rest;
    // Drift on one axis is enough for the box. It goes one pixel past the lowest and highest
    // centres, so an axis without drift still gives it a width of three pixels and it does not
    // collapse to a line.
    if (rx.drift > 0 || ry.drift > 0) {
        const int x1 = zoom_x(rx.lowest_centre) - 1;
        const int y1 = zoom_y(ry.lowest_centre) - 1;
        frame(image, x1, y1, zoom_x(rx.highest_centre) + 2 - x1, zoom_y(ry.highest_centre) + 2 - y1,
              light_magenta);
    }
    {
        // Half the noise each way from the centre, then half a square more, so that the box takes
        // in the outer counts' whole squares. Noise 0 still gives a box of seven pixels about the
        // centre, noise 2 one of about nineteen.
        const int x1 = zoom_x(rx.centre - rx.noise / 2.0) - zoom_px_per_count / 2;
        const int y1 = zoom_y(ry.centre - ry.noise / 2.0) - zoom_px_per_count / 2;
        const int x2 = zoom_x(rx.centre + rx.noise / 2.0) + zoom_px_per_count / 2;
        const int y2 = zoom_y(ry.centre + ry.noise / 2.0) + zoom_px_per_count / 2;
        frame(image, x1, y1, x2 - x1 + 1, y2 - y1 + 1, yellow);
    }
    // The cross comes after both boxes, so that the centre stays visible when they are small.
    const int cx = zoom_x(rx.centre);
    const int cy = zoom_y(ry.centre);
    line(image, cx - 3, cy, cx + 3, cy, white);
    line(image, cx, cy - 3, cx, cy + 3, white);

    // The words have the colours of what they describe, white cross, yellow noise and magenta
    // drift, and so serve as the key. A colour changed above must be changed here too.
    words(image, panel_words_x, y, "centre", white);
    words(image, panel_words_x, y, " X " + one(rx.centre) + "  Y " + one(ry.centre), white);
    y += 4;
    words(image, panel_words_x, y, "noise", yellow);
    words(image, panel_words_x, y,
          " X " + std::to_string(rx.noise) + "  Y " + std::to_string(ry.noise), yellow);
    y += 4;
    words(image, panel_words_x, y, "drift", light_magenta);
    words(image, panel_words_x, y, " X " + one(rx.drift) + "  Y " + one(ry.drift), light_magenta);
    y += 4;
    words(image, panel_words_x, y,
          std::to_string(rx.periods) + (rx.periods == 1 ? " rest period" : " rest periods"),
          light_grey);
    y += 4;
    words(image, panel_words_x, y, "blue: read there", light_blue);
}

// The farthest point of each sector joined to its neighbours' in green, against a grey
// circle at their median distance.
void circularity_panel(Image& image, const Figures& f) {
    text(image, right_x, circle_y - 12, "circularity", white);
    frame(image, right_x - 1, circle_y - 1, panel_px + 2, panel_px + 2, light_grey);
    int y = circle_y + 2;
    if (!f.circle_centre) {
        words(image, panel_words_x, y, "no position read", yellow);
        return;
    }
    const double middle_x = right_x + panel_px / 2.0;
    const double middle_y = circle_y + panel_px / 2.0;
    // Starts from the median and takes in each sector, so that both the circle and the farthest
    // point fit in the panel. Sectors not reached have r 0 and change nothing.
    double farthest = f.median_r;
    for (const Sector& s : f.sectors) {
        farthest = std::max(farthest, s.r);
    }
    // Keeps six pixels free at the border: a farthest point 126 counts out gives (69 - 6) / 126 =
    // 0.5 pixels a count. Both axes share this scale, as the shape would otherwise be distorted.
    // The test for 0 avoids a division by zero when no sector was reached.
    const double scale = farthest > 0 ? (panel_px / 2.0 - 6) / farthest : 0;
    const Point centre = *f.circle_centre;
    const auto at_x = [&](const Sector& s) { return px(middle_x + (s.x - centre.x) * scale); };
    const auto at_y = [&](const Sector& s) { return px(middle_y + (s.y - centre.y) * scale); };
    if (f.median_r > 0) {
        circle(image, middle_x, middle_y, f.median_r * scale, light_grey);
    }
    for (int i = 0; i < sector_count; ++i) {
        const Sector& s = f.sectors[static_cast<std::size_t>(i)];
        // The remainder closes the ring: sector 35 is joined to sector 0.
        const Sector& next = f.sectors[static_cast<std::size_t>((i + 1) % sector_count)];
        // Both ends must be reached. A sector not reached has no position to draw to, so the
        // outline is left open there and shows where the edge is missing.
        if (s.r > 0 && next.r > 0) {
            line(image, at_x(s), at_y(s), at_x(next), at_y(next), light_green);
        }
    }
    // The points are drawn apart from the lines, so that a reached sector with no reached
    // neighbour still shows.
    for (const Sector& s : f.sectors) {
        if (s.r > 0) {
            fill(image, at_x(s) - 1, at_y(s) - 1, 3, 3, light_green);
        }
    }
    const int cx = px(middle_x);
    const int cy = px(middle_y);
    line(image, cx - 3, cy, cx + 3, cy, white);
    line(image, cx, cy - 3, cx, cy + 3, white);

    // Without an error figure the panel tells the user what to do to get one; the number of
    // sectors below shows how far they have come.
    if (f.circularity) {
        words(image, panel_words_x, y, "error " + one(f.circularity->error_percent) + " %", white);
    } else {
        words(image, panel_words_x, y, "no error figure:", yellow);
        words(image, panel_words_x, y, "move the stick", yellow);
        words(image, panel_words_x, y, "round its edge", yellow);
    }
    y += 4;
    words(image, panel_words_x, y,
          std::to_string(f.sectors_reached) + " of " + std::to_string(sector_count) + " sectors",
          light_grey);
    words(image, panel_words_x, y,
          f.circle_centre_is_rest ? "around the rest" : "around the middle", light_grey);
    y += 4;
    words(image, panel_words_x, y, "green: the edge", light_green);
    words(image, panel_words_x, y, "grey: a circle", light_grey);
    y += 8;
    // The same function feeds the JSON, so picture and JSON agree, here in percent and there as
    // fractions. Either zone can be missing alone, and the line is green only when both are known.
    const DeadZones zones = dead_zones(f);
    words(image, panel_words_x, y, "dead zones", white);
    words(image, panel_words_x, y, dead_zone_line(zones),
          zones.inner_percent && zones.outer_percent ? light_green : yellow);
}

// Button A, then B.
void buttons(Image& image, const std::vector<Verdict>& list) {
    std::vector<Verdict> of_buttons;
    std::copy_if(list.begin(), list.end(), std::back_inserter(of_buttons),
                 [](const Verdict& v) { return v.section == Section::buttons; });
    // The list comes ordered by level, so the buttons may be mixed. A stable sort puts A before B
    // and keeps the order by level among verdicts of one button.
    std::stable_sort(of_buttons.begin(), of_buttons.end(),
                     [](const Verdict& a, const Verdict& b) { return a.button < b.button; });
    int y = buttons_y;
    for (const Verdict& v : of_buttons) {
        std::string label = v.label;
        // The two spaces are added before the label is measured, so that the figures start clear
        // of it.
        label.resize(label.size() + 2, ' ');
        text(image, margin, y, label, light_blue);
        text(image, margin + text_width(label), y, v.figures,
             v.level == Level::fine ? white : level_colour(v.level));
        y += line_px;
    }
}

// The verdicts in their order (faults first, then notes, then what is fine), but the
// session's own line, which the title shows; as many lines as there is room for.
void verdict_lines(Image& image, const std::vector<Verdict>& list) {
    line(image, margin, verdicts_y - 6, picture_width - margin - 1, verdicts_y - 6, dark_grey);
    std::vector<std::pair<std::string, int>> lines;
    for (const Verdict& v : list) {
        if (v.code == "session") {
            continue;
        }
        // The entry comes already broken into lines of at most verdict_columns characters. It is
        // split again here because the room is counted in lines, and each piece keeps its
        // verdict's colour.
        const std::string block = verdict_entry(v, verdict_columns);
        std::size_t at = 0;
        while (at < block.size()) {
            // Counts on each line ending in a newline, the last one too: end + 1 is then the start
            // of the next line or the size of the block, which ends the loop.
            const std::size_t end = block.find('\n', at);
            lines.emplace_back(block.substr(at, end - at), level_colour(v.level));
            at = end + 1;
        }
    }
    // Whole lines between verdicts_y and the bottom: (480 - 369) / 10 gives 11.
    const int room = (picture_height - verdicts_y) / line_px;
    int y = verdicts_y;
    for (int i = 0; i < room && i < static_cast<int>(lines.size()); ++i) {
        // The last row is given up for the note only when lines are left over: 11 lines are all
        // shown, while 12 give ten lines and the note.
        if (i == room - 1 && static_cast<int>(lines.size()) > room) {
            text(image, margin, y, "... more in the text report", light_grey);
            break;
        }
        text(image, margin, y, lines[static_cast<std::size_t>(i)].first,
             lines[static_cast<std::size_t>(i)].second);
        y += line_px;
    }
}

}  // namespace

// The verdicts are worked out once and handed to the axis lines, the buttons and the list at the
// bottom, so that these cannot disagree. The other panels draw from the figures directly. The
// blank picture must come first, as each step paints onto it.
Image report_picture(const Figures& f) {
    const std::vector<Verdict> list = verdicts_by_level(f);
    Image image = blank_picture(picture_width, picture_height, black);
    title(image, f);
    coverage_map(image, f);
    strip(image, f.axes[axis_x], axis_x);
    strip(image, f.axes[axis_y], axis_y);
    axis_line(image, f, list, axis_x, axis_lines_y);
    axis_line(image, f, list, axis_y, axis_lines_y + line_px);
    rest_panel(image, f);
    circularity_panel(image, f);
    buttons(image, list);
    verdict_lines(image, list);
    return image;
}

}  // namespace axisprobe::report
