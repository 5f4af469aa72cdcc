// compare.png's picture: a title, the two reports, a table of the lines that changed.
#include "compare/compare_picture.h"

#include <string>
#include <tuple>
#include <vector>

#include "compare/compare_text.h"
#include "machine/escaped_text.h"
#include "machine/canvas.h"
#include "machine/palette.h"
#include "report/verdicts.h"

namespace axisprobe::compare {

namespace {

using namespace colour;

// The layout in pixels: four columns by their left edges, with the table's first row at table_y
// and the title, names and counts above it. The column widths in characters are derived from these
// edges, so moving an edge also changes where texts are cut.
constexpr int margin = 8;
constexpr int line_px = 10;
constexpr int label_x = margin;
constexpr int before_x = 216;
constexpr int after_x = 352;
constexpr int change_x = 488;
// Two glyphs stay free before the next column: with glyphs 8 pixels wide, 136 / 8 - 2 gives 15
// characters.
constexpr int value_chars = (after_x - before_x) / glyph_px - 2;
constexpr int table_y = 76;

// New and gone lines share the yellow of the changed ones, just as the counts above the table add
// the three together.
int change_colour(Change c) {
    switch (c) {
        case Change::better: return light_green;
        case Change::worse: return light_red;
        case Change::same: return light_grey;
        case Change::changed:
        case Change::added:
        case Change::removed: break;
    }
    return yellow;
}

// The level is text from a report file, so it may be one that is not known; it is then drawn in
// white.
int level_colour(const std::string& level) {
    const std::optional<report::Level> named = report::level_named(level);
    return named ? report::level_colour(*named) : white;
}

// Cut to chars characters, the cut shown by "..".
std::string fitted(std::string s, int chars) {
    // chars must be at least 2, or n - 2 wraps round. With 15, a text of 20 characters keeps 13
    // and gets the two points, so the result is never longer than chars.
    const auto n = static_cast<std::size_t>(chars);
    if (s.size() > n) {
        s.resize(n - 2);
        s += "..";
    }
    return s;
}

// A table row ready to draw: its texts are already escaped but not yet cut to their columns.
struct Line {
    std::string label;
    std::string before;
    std::string after;
    int before_colour = white;
    int after_colour = white;
    Change change = Change::same;
};

std::vector<Line> lines_of(const Comparison& c) {
    std::vector<Line> all;
    for (const FigureRow& row : c.figures) {
        all.push_back({escaped(row.label), value_shown(row.before), value_shown(row.after), white,
                       white, row.change});
    }
    for (const VerdictRow& row : c.verdicts) {
        // A verdict shows just its levels here, with "-" for the side that lacks it; its texts are
        // left to compare.txt.
        Line line{escaped(verdict_label(row)), "-", "-", white, white, row.change};
        if (row.before) {
            line.before = escaped(row.before->level);
            // The colour is looked up by the level as the report gives it, not by the escaped
            // text.
            line.before_colour = level_colour(row.before->level);
        }
        if (row.after) {
            line.after = escaped(row.after->level);
            line.after_colour = level_colour(row.after->level);
        }
        all.push_back(std::move(line));
    }
    // The worse first, then the better, the other changes, the same last.
    std::vector<Line> ordered;
    // Each change belongs to exactly one group, so no line is lost or drawn twice; a new Change
    // must be added to a group or its lines vanish from the table. The first group spells out its
    // type because the list's type is deduced from it.
    for (const auto& group : {std::vector<Change>{Change::worse},
                              {Change::better},
                              {Change::changed, Change::added, Change::removed},
                              {Change::same}}) {
        // Going through all the lines once a group keeps their order inside the group: figures
        // first, then verdicts.
        for (const Line& line : all) {
            for (const Change ch : group) {
                if (line.change == ch) {
                    ordered.push_back(line);
                }
            }
        }
    }
    return ordered;
}

}  // namespace

Image compare_picture(const Comparison& c) {
    Image image = blank_picture(compare_width, compare_height, black);
    text(image, margin, 4, "AXISPROBE reports compared", white);
    line(image, margin, 15, compare_width - margin - 1, 15, dark_grey);

    // Eight glyphs are set aside for the words "before" and "after": (640 - 16) / 8 - 8 leaves 70
    // characters for a name.
    const int name_chars = (compare_width - 2 * margin) / glyph_px - 8;
    text(image, margin, 22, "before", light_grey);
    text(image, margin + 8 * glyph_px, 22, fitted(in_quotes(c.before_name), name_chars), white);
    text(image, margin, 32, "after", light_grey);
    text(image, margin + 8 * glyph_px, 32, fitted(in_quotes(c.after_name), name_chars), white);

    int x = margin;
    const int changed =
        c.count(Change::changed) + c.count(Change::added) + c.count(Change::removed);
    for (const auto& [n, word, colour] :
         {std::tuple{c.count(Change::better), " better", light_green},
          std::tuple{c.count(Change::worse), " worse", light_red},
          std::tuple{c.count(Change::same), " same", light_grey},
          std::tuple{changed, " changed", yellow}}) {
        const std::string part = std::to_string(n) + word;
        text(image, x, 46, part, colour);
        // Each count starts three glyphs after the end of the one before, so longer numbers push
        // the rest to the right.
        x += text_width(part) + 3 * glyph_px;
    }

    text(image, label_x, table_y - 14, "figure", light_cyan);
    text(image, before_x, table_y - 14, "before", light_cyan);
    text(image, after_x, table_y - 14, "after", light_cyan);
    text(image, change_x, table_y - 14, "change", light_cyan);
    line(image, margin, table_y - 4, compare_width - margin - 1, table_y - 4, dark_grey);

    const std::vector<Line> lines = lines_of(c);
    // Whole rows down to the bottom edge: (480 - 76) / 10 gives 40.
    const int room = (compare_height - table_y) / line_px;
    int y = table_y;
    for (int i = 0; i < room && i < static_cast<int>(lines.size()); ++i) {
        // The last row gives way to a note only when the lines do not all fit: 40 lines fill the
        // 40 rows, while 45 show 39 and then "6 more lines", the count taking in the line whose
        // row the note uses.
        if (i == room - 1 && static_cast<int>(lines.size()) > room) {
            const std::string more = std::to_string(static_cast<int>(lines.size()) - i) +
                                     " more lines: compare.txt has them all";
            text(image, label_x, y, more, light_grey);
            break;
        }
        const Line& line = lines[static_cast<std::size_t>(i)];
        const int colour = change_colour(line.change);
        // One glyph stays free before the next column, so a label gets (216 - 8) / 8 - 1 = 25
        // characters.
        text(image, label_x, y, fitted(line.label, (before_x - label_x) / glyph_px - 1), colour);
        text(image, before_x, y, fitted(line.before, value_chars), line.before_colour);
        text(image, after_x, y, fitted(line.after, value_chars), line.after_colour);
        text(image, change_x, y, std::string(change_name(line.change)), colour);
        y += line_px;
    }
    return image;
}

}  // namespace axisprobe::compare
