#!/usr/bin/env python3
"""Writes src/machine/font_8x8.cpp, the program's 8 x 8 code-page-437 glyphs and the
Unicode character of each code, and tools/font/font-sheet.png, a picture of the whole
font; with --check, tells whether both committed files are what it would write.

Usage: generate_font.py [--check]

Every glyph comes from one of three places, and its row in the font names which:
  Uni2-VGA8  uni2_vga8_glyphs.txt, the glyphs kept from the public-domain console font
             Uni2-VGA8 of Debian's console-setup (the file says how they were taken);
  drawn      drawn_glyphs.txt, drawn by hand for this font;
  lines      the double-line box-drawing pieces, drawn here from where their lines lie.
The script reads no font file: all three sources are in this folder.
"""

import difflib
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
FONT_CPP = os.path.join(ROOT, "src", "machine", "font_8x8.cpp")
SHEET_PNG = os.path.join(HERE, "font-sheet.png")
KEPT_FILE = os.path.join(HERE, "uni2_vga8_glyphs.txt")
DRAWN_FILE = os.path.join(HERE, "drawn_glyphs.txt")

KEPT, DRAWN, LINES = "Uni2-VGA8", "drawn", "lines"

# The graphic forms that the display shows for the control codes 1 to 31.
LOW_GRAPHICS = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def fail(message):
    print("generate_font.py: " + message, file=sys.stderr)
    sys.exit(1)


def code_to_unicode(code):
    """The character that code page 437 shows for a code."""
    if code == 0:
        return " "
    if 1 <= code <= 31:
        return LOW_GRAPHICS[code - 1]
    if code == 127:
        return "⌂"
    if code == 255:
        return "\u00a0"
    return bytes([code]).decode("cp437")


def looks_like(ch):
    """The character whose glyph ch must have: a no-break space looks like a space."""
    return " " if ch == "\u00a0" else ch


def glyph_lines(path):
    """The file's lines that are not comments, each with its line number."""
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if line.strip() and not line.startswith(";"):
                yield number, line


def read_label(path, number, code_text, unicode_text):
    """The code of a glyph's 'CODE U+XXXX' label, checked against code page 437."""
    where = "%s:%d" % (os.path.basename(path), number)
    try:
        code = int(code_text)
        named = int(unicode_text[2:], 16) if unicode_text.startswith("U+") else None
    except ValueError:
        code = named = None
    if code is None or named is None or not 0 <= code <= 255:
        fail("%s: a glyph starts with its code and U+XXXX, not %r" % (
            where, code_text + " " + unicode_text))
    if ord(code_to_unicode(code)) != named:
        fail("%s: code %d is U+%04X, not U+%04X" % (
            where, code, ord(code_to_unicode(code)), named))
    return code


def read_kept(path):
    """{code: rows} of a file of 'CODE U+XXXX R0 R1 ... R7' lines (rows in hexadecimal)."""
    glyphs = {}
    for number, line in glyph_lines(path):
        fields = line.split()
        if len(fields) != 10:
            fail("%s:%d: a glyph is its code, U+XXXX and eight rows" % (
                os.path.basename(path), number))
        code = read_label(path, number, fields[0], fields[1])
        try:
            rows = bytes(int(r, 16) for r in fields[2:])
        except ValueError:
            fail("%s:%d: the rows are hexadecimal bytes" % (os.path.basename(path), number))
        if code in glyphs:
            fail("%s:%d: code %d again" % (os.path.basename(path), number, code))
        glyphs[code] = rows
    return glyphs


def read_drawn(path):
    """{code: rows} of a file of pictures: a 'CODE U+XXXX name' line, then eight rows."""
    glyphs = {}
    lines = list(glyph_lines(path))
    for i in range(0, len(lines), 9):
        number, label = lines[i]
        fields = label.split()
        code = read_label(path, number, fields[0], fields[1] if len(fields) > 1 else "")
        picture = lines[i + 1:i + 9]
        rows = []
        for row_number, row in picture:
            if len(row) != 8 or set(row) - set("#."):
                fail("%s:%d: a row is eight of '#' and '.', not %r" % (
                    os.path.basename(path), row_number, row))
            rows.append(sum(0x80 >> x for x, pixel in enumerate(row) if pixel == "#"))
        if len(rows) != 8:
            fail("%s:%d: code %d needs eight rows" % (os.path.basename(path), number, code))
        if code in glyphs:
            fail("%s:%d: code %d again" % (os.path.basename(path), number, code))
        glyphs[code] = bytes(rows)
    return glyphs


# The box-drawing pieces: the weight of the line on each side, up, down, left and right
# (0 none, 1 single, 2 double).
BOX_PIECES = {
    "│": "1100", "┤": "1110", "╡": "1120", "╢": "2210", "╖": "0210", "╕": "0120",
    "╣": "2220", "║": "2200", "╗": "0220", "╝": "2020", "╜": "2010", "╛": "1020",
    "┐": "0110", "└": "1001", "┴": "1011", "┬": "0111", "├": "1101", "─": "0011",
    "┼": "1111", "╞": "1102", "╟": "2201", "╚": "2002", "╔": "0202", "╩": "2022",
    "╦": "0222", "╠": "2202", "═": "0022", "╬": "2222", "╧": "1022", "╨": "2011",
    "╤": "0122", "╥": "0211", "╙": "2001", "╘": "1002", "╒": "0102", "╓": "0201",
    "╫": "2211", "╪": "1122", "┘": "1010", "┌": "0101",
}

# Where the lines lie, as in the single-line pieces of Uni2-VGA8: a single upright line
# fills columns 3 and 4 and a single level line row 4. A double upright line is two such
# strokes either side of column 4, its gap; a double level line rows 2 and 4, either side
# of its gap, row 3. So the lower stroke of a double level line is where a single one is.
SINGLE_COLUMNS = (3, 4)
SINGLE_ROW = 4
DOUBLE_COLUMNS = (2, 3, 5, 6)
DOUBLE_ROWS = (2, 4)
GAP_COLUMN = 4
GAP_ROW = 3


def box_piece(up, down, left, right):
    """The glyph of the piece whose sides carry these weights."""
    upright, level = max(up, down), max(left, right)
    through_upright, through_level = bool(up and down), bool(left and right)
    lit = set()  # (x, y)

    # A double line is the outline of its gap: the gap's cells grown by two columns and
    # one row either way, less the gap. Where two double lines meet, their gaps join, so
    # the outline turns each corner as one line would; where a double line ends at a
    # single one, its gap stops short of the single line, whose cells close it.
    gap = set()
    if upright == 2:
        if through_upright:
            rows = range(0, 8)
        elif up:
            rows = range(0, GAP_ROW + 1)
        else:
            rows = range(GAP_ROW if level == 2 else SINGLE_ROW + 1, 8)
        gap |= {(GAP_COLUMN, y) for y in rows}
    if level == 2:
        if through_level:
            columns = range(0, 8)
        elif left:
            columns = range(0, GAP_COLUMN + 1 if upright == 2 else SINGLE_COLUMNS[0])
        else:
            columns = range(GAP_COLUMN if upright == 2 else SINGLE_COLUMNS[-1] + 1, 8)
        gap |= {(x, GAP_ROW) for x in columns}
    for (gx, gy) in gap:
        lit |= {(gx + dx, gy + dy) for dx in range(-2, 3) for dy in range(-1, 2)
                if 0 <= gx + dx < 8 and 0 <= gy + dy < 8}
    lit -= gap

    # A single line runs from its edge over the crossing line's strokes, the far one
    # included, so that it closes a double line that ends there; where the double line
    # goes on, the single line stops at the stroke it meets and leaves the gap open,
    # unless it goes on itself.
    if upright == 1:
        span = DOUBLE_ROWS if level == 2 else (SINGLE_ROW,)
        if through_upright:
            rows = range(0, 8)
        elif up:
            rows = range(0, max(span) + 1)
        else:
            rows = range(min(span), 8)
        cells = {(x, y) for x in SINGLE_COLUMNS for y in rows}
        lit |= cells if through_upright else cells - gap
    if level == 1:
        span = DOUBLE_COLUMNS if upright == 2 else SINGLE_COLUMNS
        if through_level:
            columns = range(0, 8)
        elif left:
            columns = range(0, max(span) + 1)
        else:
            columns = range(min(span), 8)
        cells = {(x, SINGLE_ROW) for x in columns}
        lit |= cells if through_level else cells - gap
    return bytes(sum(0x80 >> x for x in range(8) if (x, y) in lit) for y in range(8))


def box_glyphs():
    """{code: rows} of every box-drawing piece of the code page."""
    glyphs = {}
    for code in range(256):
        weights = BOX_PIECES.get(code_to_unicode(code))
        if weights is not None:
            glyphs[code] = box_piece(*(int(w) for w in weights))
    if len(glyphs) != len(BOX_PIECES):
        fail("a box-drawing piece has no code")
    return glyphs


def choose_glyphs():
    """Returns, for each code, (bitmap, where it comes from)."""
    kept, drawn, lines = read_kept(KEPT_FILE), read_drawn(DRAWN_FILE), box_glyphs()
    # The single-line pieces are Uni2-VGA8's, kept: that the pieces drawn here match them
    # shows that the double lines lie where those fonts' lines do, and join them.
    for code, rows in sorted(lines.items()):
        if "2" not in BOX_PIECES[code_to_unicode(code)]:
            if kept.get(code) != rows:
                fail("the single-line piece of code %d is not Uni2-VGA8's" % code)
            del lines[code]
    chosen = []
    for code in range(256):
        sources = [(glyphs[code], origin) for glyphs, origin in
                   ((kept, KEPT), (drawn, DRAWN), (lines, LINES)) if code in glyphs]
        if len(sources) != 1:
            fail("code %d has %d glyphs, not one" % (code, len(sources)))
        chosen.append(sources[0])
    # Distinct characters must look distinct.
    seen = {}
    for code, (glyph, _) in enumerate(chosen):
        ch = looks_like(code_to_unicode(code))
        other = seen.setdefault(glyph, (code, ch))
        if other[1] != ch:
            fail("codes %d and %d share a glyph" % (other[0], code))
    return chosen


def font_source(chosen):
    counts = {}
    for _, origin in chosen:
        counts[origin] = counts.get(origin, 0) + 1
    lines = [
        "// The 8 x 8 code-page-437 glyphs and the Unicode character of each code.",
        "// Generated by tools/font/generate_font.py; do not edit. Each glyph's row names",
        "// where it comes from:",
        "//   %-9s tools/font/uni2_vga8_glyphs.txt, kept from the public-domain console" % KEPT,
        "//             font Uni2-VGA8 of Debian's console-setup: %d glyphs;" % counts[KEPT],
        "//   %-9s tools/font/drawn_glyphs.txt, drawn by hand for this font: %d glyphs;" % (
            DRAWN, counts[DRAWN]),
        "//   %-9s the double-line box drawing, drawn by tools/font/generate_font.py" % LINES,
        "//             from where its lines lie: %d glyphs." % counts[LINES],
        '#include "machine/font.h"',
        "",
        "// The tables stay as the script lays them out.",
        "// clang-format off",
        "namespace axisprobe {",
        "",
        "const std::array<std::array<std::uint8_t, 8>, 256> font_8x8 = {{",
    ]
    for code, (glyph, origin) in enumerate(chosen):
        rows = ", ".join("0x%02x" % b for b in glyph)
        lines.append("    {{%s}},  // %3d U+%04X %s" % (
            rows, code, ord(code_to_unicode(code)), origin))
    lines.append("}};")
    lines.append("")
    lines.append("const std::array<char32_t, 256> cp437_to_unicode = {{")
    for start in range(0, 256, 8):
        values = ", ".join("0x%04x" % ord(code_to_unicode(c)) for c in range(start, start + 8))
        lines.append("    %s," % values)
    lines.append("}};")
    lines.append("")
    lines.append("}  // namespace axisprobe")
    return "\n".join(lines) + "\n"


# The sheet: the 256 codes in 16 rows of 16, each glyph four times its size on a ground
# that tells where it comes from, with the code's number beneath it in the font itself.
SCALE = 4
CELL_W, CELL_H = 40, 48
MARGIN = 8
HEADER_H = 56
INK = (0, 0, 0)
PAPER = (255, 255, 255)
FRAME = (160, 160, 160)
GROUND = {KEPT: (255, 255, 255), DRAWN: (255, 226, 140), LINES: (170, 210, 255)}
LEGEND = (
    (KEPT, "kept from Uni2-VGA8 (public domain)"),
    (DRAWN, "drawn by hand (drawn_glyphs.txt)"),
    (LINES, "box drawing from its lines (generate_font.py)"),
)


class Picture:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [bytearray(PAPER * width) for _ in range(height)]

    def fill(self, x, y, w, h, colour):
        for row in self.pixels[y:y + h]:
            row[3 * x:3 * (x + w)] = bytes(colour) * w

    def frame(self, x, y, w, h, colour):
        self.fill(x, y, w, 1, colour)
        self.fill(x, y + h - 1, w, 1, colour)
        self.fill(x, y, 1, h, colour)
        self.fill(x + w - 1, y, 1, h, colour)

    def glyph(self, rows, x, y, scale, colour):
        for gy, row in enumerate(rows):
            for gx in range(8):
                if row & (0x80 >> gx):
                    self.fill(x + gx * scale, y + gy * scale, scale, scale, colour)

    def text(self, font, s, x, y, colour=INK):
        for i, ch in enumerate(s):
            self.glyph(font[ord(ch)], x + 8 * i, y, 1, colour)

    def scanlines(self):
        return b"".join(b"\x00" + bytes(row) for row in self.pixels)


def sheet(chosen):
    font = [glyph for glyph, _ in chosen]
    picture = Picture(2 * MARGIN + 16 * CELL_W, 2 * MARGIN + HEADER_H + 16 * CELL_H)
    picture.text(font, "AXISPROBE 8 x 8 font: the 256 codes of code page 437", MARGIN, MARGIN)
    for i, (origin, words) in enumerate(LEGEND):
        y = MARGIN + 16 + 12 * i
        picture.fill(MARGIN, y, 16, 8, GROUND[origin])
        picture.frame(MARGIN, y, 16, 8, FRAME)
        counted = sum(1 for _, o in chosen if o == origin)
        picture.text(font, "%3d %s" % (counted, words), MARGIN + 24, y)
    for code, (glyph, origin) in enumerate(chosen):
        x = MARGIN + (code % 16) * CELL_W + (CELL_W - 8 * SCALE) // 2
        y = MARGIN + HEADER_H + (code // 16) * CELL_H
        picture.fill(x - 1, y - 1, 8 * SCALE + 2, 8 * SCALE + 2, FRAME)
        picture.fill(x, y, 8 * SCALE, 8 * SCALE, GROUND[origin])
        picture.glyph(glyph, x, y, SCALE, INK)
        label = "%d" % code
        picture.text(font, label, x + (8 * SCALE - 8 * len(label)) // 2, y + 8 * SCALE + 3)
    return picture


def png_bytes(picture):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", picture.width, picture.height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(picture.scanlines(), 9)) + chunk(b"IEND", b""))


def png_scanlines(data):
    """(width, height, scanlines) of a PNG as this script writes it; None for another."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    at, header, idat = 8, None, b""
    while at + 8 <= len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    if header is None or header[2:] != (8, 2, 0, 0, 0):
        return None
    try:
        return header[0], header[1], zlib.decompress(idat)
    except zlib.error:
        return None


def check(font_text, picture):
    with open(FONT_CPP, encoding="utf-8") as f:
        committed = f.read()
    if committed != font_text:
        sys.stdout.writelines(difflib.unified_diff(
            committed.splitlines(True), font_text.splitlines(True), FONT_CPP, "generated"))
        fail("%s is not what the script writes: run it" % FONT_CPP)
    try:
        with open(SHEET_PNG, "rb") as f:
            shown = png_scanlines(f.read())
    except OSError:
        shown = None
    if shown != (picture.width, picture.height, picture.scanlines()):
        fail("%s is not the sheet of this font: run the script" % SHEET_PNG)
    print("%s and %s are what the script writes" % (
        os.path.relpath(FONT_CPP, ROOT), os.path.relpath(SHEET_PNG, ROOT)))


def main():
    args = sys.argv[1:]
    if args not in ([], ["--check"]):
        fail("usage: generate_font.py [--check]")
    chosen = choose_glyphs()
    font_text, picture = font_source(chosen), sheet(chosen)
    if args:
        check(font_text, picture)
        return
    with open(FONT_CPP, "w", encoding="utf-8") as f:
        f.write(font_text)
    with open(SHEET_PNG, "wb") as f:
        f.write(png_bytes(picture))


if __name__ == "__main__":
    main()
