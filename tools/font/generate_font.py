#!/usr/bin/env python3
"""Writes src/machine/font_8x8.cpp: the 8 x 8 code-page-437 glyphs taken from a PSF
console font with a Unicode table, and the Unicode character of each code.

Usage: generate_font.py [FONT.psf.gz] [OUTPUT.cpp]
"""

import gzip
import os
import sys

DEFAULT_FONT = "/usr/share/consolefonts/Uni2-VGA8.psf.gz"
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUTPUT = os.path.join(HERE, "..", "..", "src", "machine", "font_8x8.cpp")

# The graphic forms that the display shows for the control codes 1 to 31.
LOW_GRAPHICS = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"

# The console fonts have no glyph for these seven characters, so they are drawn here,
# in the same 8 x 8 style (rows top first, most significant bit leftmost).
DRAWN_HERE = {
    0x25BA: (0x80, 0xE0, 0xF8, 0xFE, 0xF8, 0xE0, 0x80, 0x00),  # 16 pointer right
    0x25C4: (0x02, 0x0E, 0x3E, 0xFE, 0x3E, 0x0E, 0x02, 0x00),  # 17 pointer left
    0x20A7: (0xC0, 0xA0, 0xC8, 0x9C, 0x88, 0x8A, 0x84, 0x00),  # 158 peseta
    0x2310: (0x00, 0x00, 0x00, 0xFC, 0xC0, 0xC0, 0x00, 0x00),  # 169 reversed not
    0x221E: (0x00, 0x00, 0x6C, 0x92, 0x92, 0x6C, 0x00, 0x00),  # 236 infinity
    0x2229: (0x7C, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0x00),  # 239 intersection
    0x2261: (0x00, 0xFE, 0x00, 0xFE, 0x00, 0xFE, 0x00, 0x00),  # 240 identical to
}

PSF1_MAGIC = b"\x36\x04"
PSF2_MAGIC = b"\x72\xb5\x4a\x86"


def fail(message):
    sys.exit("generate_font.py: " + message)


def code_to_unicode(code):
    if code == 0:
        return " "
    if 1 <= code <= 31:
        return LOW_GRAPHICS[code - 1]
    if code == 127:
        return "⌂"
    if code == 255:
        return "\u00a0"
    return bytes([code]).decode("cp437")


def read_psf(path):
    """Returns (glyph bitmaps, {character: glyph index})."""
    with gzip.open(path, "rb") as f:
        data = f.read()
    if data[:4] == PSF2_MAGIC:
        (_, _, header_size, flags, count, char_size, height, width) = (
            int.from_bytes(data[i:i + 4], "little") for i in range(0, 32, 4))
        has_table = flags & 1
        glyphs_at = header_size
        table = data[glyphs_at + count * char_size:]
        utf8 = True
    elif data[:2] == PSF1_MAGIC:
        mode, char_size = data[2], data[3]
        count = 512 if mode & 1 else 256
        has_table = mode & 2
        height, width = char_size, 8
        glyphs_at = 4
        table = data[glyphs_at + count * char_size:]
        utf8 = False
    else:
        fail(path + " is not a PSF font")
    if width != 8 or height != 8:
        fail("%s has %d x %d glyphs, not 8 x 8" % (path, width, height))
    if not has_table:
        fail(path + " has no Unicode table")
    glyphs = [data[glyphs_at + i * char_size:glyphs_at + (i + 1) * char_size]
              for i in range(count)]

    index = {}
    if utf8:
        entries = table.split(b"\xff")[:count]
        for glyph, entry in enumerate(entries):
            # Single characters come before 0xFE; sequences after it are not needed.
            singles = entry.split(b"\xfe")[0].decode("utf-8")
            for ch in singles:
                index.setdefault(ch, glyph)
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
                    index.setdefault(chr(value), glyph)
    return glyphs, index


def main():
    font = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_FONT
    output = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_OUTPUT
    glyphs, index = read_psf(font)

    lines = [
        "// Generated from %s by tools/font/generate_font.py; do not edit."
        % os.path.basename(font),
        "// The 8 x 8 code-page-437 glyphs and the Unicode character of each code; the",
        "// glyphs of codes 16, 17, 158, 169, 236, 239 and 240 are drawn in the script.",
        '#include "machine/font.h"',
        "",
        "namespace axisprobe {",
        "",
        "const std::array<std::array<std::uint8_t, 8>, 256> font_8x8 = {{",
    ]
    missing = []
    for code in range(256):
        ch = code_to_unicode(code)
        glyph = index.get(ch)
        if glyph is not None:
            bitmap = glyphs[glyph]
        elif ord(ch) in DRAWN_HERE:
            bitmap = DRAWN_HERE[ord(ch)]
        else:
            missing.append("%d (U+%04X)" % (code, ord(ch)))
            continue
        rows = ", ".join("0x%02x" % b for b in bitmap)
        lines.append("    {{%s}},  // %3d U+%04X" % (rows, code, ord(ch)))
    if missing:
        fail("no glyph in %s for code %s" % (font, ", ".join(missing)))
    lines.append("}};")
    lines.append("")
    lines.append("const std::array<char32_t, 256> cp437_to_unicode = {{")
    for start in range(0, 256, 8):
        values = ", ".join("0x%04x" % ord(code_to_unicode(c)) for c in range(start, start + 8))
        lines.append("    %s," % values)
    lines.append("}};")
    lines.append("")
    lines.append("}  // namespace axisprobe")

    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
