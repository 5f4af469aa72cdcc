#!/usr/bin/env python3
"""Writes src/machine/font_8x8.cpp, the 8 x 8 code-page-437 glyphs and the Unicode
character of each code, from two Debian console fonts; with --check, tells whether the
committed file is what it would write.

Usage: generate_font.py [--check] [OUTPUT.cpp]

The fonts come with the Debian packages console-setup-linux and console-data. Without
them the script stops with status 77 (a skipped test for CTest).

Each code takes the glyph that the main font has for its character, if that glyph is the
character's own; the double-line box drawing and the two triangles are drawn there with
another character's glyph, and twelve Greek letters with wrong shapes, so these come from
the second font, a complete code page 865 font (code page 437 but for three codes, none of
them taken from it). Four characters that the main font lacks are drawn here, as they
have been since the font was first made.
"""

import difflib
import gzip
import os
import sys

FONT_DIR = "/usr/share/consolefonts"
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUTPUT = os.path.join(HERE, "..", "..", "src", "machine", "font_8x8.cpp")
SKIP = 77


class Source:
    def __init__(self, file, package, licence, code_page=None):
        # licence: the lines that state it
        self.file = file
        self.package = package
        self.licence = licence
        self.code_page = code_page  # for a font without a Unicode table
        self.name = file.split(".")[0]


MAIN = Source("Uni2-VGA8.psf.gz", "console-setup-linux",
              ['public domain ("All console fonts are public domain by nature":',
               "/usr/share/doc/keyboard-configuration/copyright)"])
SECOND = Source("cp865-8x8.psf.gz", "console-data",
                ["GPL-2 (/usr/share/doc/console-data/copyright)"], code_page="cp865")

# The graphic forms that the display shows for the control codes 1 to 31.
LOW_GRAPHICS = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"

# The console-setup 8-line fonts give these letters other characters' shapes (alpha the
# sharp s, pi the identity sign, capital gamma a box-drawing piece, ...).
MISDRAWN_IN_MAIN = "αΓπΣστΦΘΩδφε"

# Neither font's glyph is used for these four, which are drawn here in the same 8 x 8 style
# (rows top first, most significant bit leftmost): the main font lacks them, and these
# drawings were the font's from the start.
DRAWN_HERE = {
    "₧": (0xC0, 0xA0, 0xC8, 0x9C, 0x88, 0x8A, 0x84, 0x00),  # 158 peseta
    "⌐": (0x00, 0x00, 0x00, 0xFC, 0xC0, 0xC0, 0x00, 0x00),  # 169 reversed not
    "∞": (0x00, 0x00, 0x6C, 0x92, 0x92, 0x6C, 0x00, 0x00),  # 236 infinity
    "∩": (0x7C, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0x00),  # 239 intersection
}

PSF1_MAGIC = b"\x36\x04"
PSF2_MAGIC = b"\x72\xb5\x4a\x86"


def fail(message, status=1):
    print("generate_font.py: " + message, file=sys.stderr)
    sys.exit(status)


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


def read_psf(path):
    """Returns (glyph bitmaps, the characters of each glyph in its table's order)."""
    with gzip.open(path, "rb") as f:
        data = f.read()
    if data[:4] == PSF2_MAGIC:
        (_, _, header_size, flags, count, char_size, height, width) = (
            int.from_bytes(data[i:i + 4], "little") for i in range(0, 32, 4))
        has_table = flags & 1
        glyphs_at = header_size
        utf8 = True
    elif data[:2] == PSF1_MAGIC:
        mode, char_size = data[2], data[3]
        count = 512 if mode & 1 else 256
        has_table = mode & 2
        height, width = char_size, 8
        glyphs_at = 4
        utf8 = False
    else:
        fail(path + " is not a PSF font")
    if width != 8 or height != 8:
        fail("%s has %d x %d glyphs, not 8 x 8" % (path, width, height))
    glyphs = [bytes(data[glyphs_at + i * char_size:glyphs_at + (i + 1) * char_size])
              for i in range(count)]
    table = data[glyphs_at + count * char_size:]

    characters = [[] for _ in range(count)]
    if not has_table:
        return glyphs, None
    if utf8:
        for glyph, entry in enumerate(table.split(b"\xff")[:count]):
            # Single characters come before 0xFE; sequences after it are not needed.
            characters[glyph] = list(entry.split(b"\xfe")[0].decode("utf-8"))
    else:
        pos = 0
        for glyph in range(count):
            in_sequence = False
            while True:
                value = int.from_bytes(table[pos:pos + 2], "little")
                pos += 2
                if value == 0xFFFF:
                    break
                if value == 0xFFFE:
                    in_sequence = True
                elif not in_sequence:
                    characters[glyph].append(chr(value))
    return glyphs, characters


class Font:
    """A console font and the glyph it has for a character."""

    def __init__(self, source):
        self.source = source
        path = os.path.join(FONT_DIR, source.file)
        if not os.path.exists(path):
            fail("%s not found: install the Debian package %s" % (path, source.package), SKIP)
        self.glyphs, characters = read_psf(path)
        self.own = {}  # character: the glyph that is that character's own
        if characters is None:
            if source.code_page is None:
                fail(path + " has no Unicode table")
            # Laid out as the code page: the low codes as on the display.
            for code in range(256):
                self.own[code_page_character(code, source.code_page)] = code
        else:
            for glyph, chars in enumerate(characters):
                # The first character of a glyph is the one it was drawn for; the others
                # borrow it (an arrow for a triangle, a single line for a double one).
                if chars:
                    self.own.setdefault(chars[0], glyph)

    def glyph(self, ch):
        index = self.own.get(ch)
        return None if index is None else self.glyphs[index]


def code_page_character(code, code_page):
    if code == 0 or 1 <= code <= 31 or code == 127:
        return code_to_unicode(code)
    if code == 255:
        return "\u00a0"
    return bytes([code]).decode(code_page)


def choose_glyphs(main, second):
    """Returns, for each code, (bitmap, where it comes from)."""
    chosen = []
    missing = []
    for code in range(256):
        ch = looks_like(code_to_unicode(code))
        glyph = None if ch in MISDRAWN_IN_MAIN else main.glyph(ch)
        if glyph is not None:
            chosen.append((glyph, main.source.name))
        elif ch in DRAWN_HERE:
            chosen.append((bytes(DRAWN_HERE[ch]), "drawn here"))
        elif second.glyph(ch) is not None:
            chosen.append((second.glyph(ch), second.source.name))
        else:
            missing.append("%d (U+%04X)" % (code, ord(ch)))
    if missing:
        fail("no glyph for code " + ", ".join(missing))
    # Distinct characters must look distinct.
    seen = {}
    for code, (glyph, _) in enumerate(chosen):
        ch = looks_like(code_to_unicode(code))
        other = seen.setdefault(glyph, (code, ch))
        if other[1] != ch:
            fail("codes %d and %d would share a glyph" % (other[0], code))
    return chosen


def generate():
    main, second = Font(MAIN), Font(SECOND)
    chosen = choose_glyphs(main, second)
    counts = {}
    for _, origin in chosen:
        counts[origin] = counts.get(origin, 0) + 1
    lines = [
        "// The 8 x 8 code-page-437 glyphs and the Unicode character of each code.",
        "// Generated by tools/font/generate_font.py from two Debian console fonts; do not",
        "// edit. Each glyph's row names where it comes from:",
    ]
    for source in (MAIN, SECOND):
        lines.append("//   %-10s %s/%s of the package %s," % (
            source.name, FONT_DIR, source.file, source.package))
        licence = source.licence[:-1] + [
            "%s; %d glyphs." % (source.licence[-1], counts.get(source.name, 0))]
        for line in licence:
            lines.append("//   %-10s %s" % ("", line))
    lines += [
        "//   drawn here in tools/font/generate_font.py: %d glyphs." % counts.get("drawn here", 0),
        '#include "machine/font.h"',
        "",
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


def main():
    args = sys.argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    output = args[0] if args else DEFAULT_OUTPUT
    text = generate()
    if check:
        with open(output, encoding="utf-8") as f:
            committed = f.read()
        if committed != text:
            sys.stdout.writelines(difflib.unified_diff(
                committed.splitlines(True), text.splitlines(True), output, "generated"))
            fail("%s is not what the script writes from the fonts" % output)
        print("%s: every glyph is its font's for the code's character" % output)
        return
    with open(output, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
