#!/usr/bin/env python3
"""Renders the program's icon (docs/install/axisprobe.svg) as a Windows icon file.

    make_icon.py SVG ICO

The drawing is the few shapes that file uses (a rounded rectangle, lines, polygons, groups
that give their stroke to the lines in them), painted in order at each of the sizes Windows
shows (16 to 256 pixels), each size a PNG inside the icon file; 8 x 8 samples a pixel at
the small sizes, fewer at the large ones, where a pixel is a smaller part of a line. Nothing of the time or the machine goes into the file: the same drawing gives the
same bytes.
"""
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

SIZES = (16, 20, 24, 32, 40, 48, 64, 96, 128, 256)
SVG = "{http://www.w3.org/2000/svg}"


def colour(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def shapes(element, stroke=None, stroke_width=1.0):
    """The drawing's shapes in painting order, as (kind, data, colour)."""
    stroke = element.get("stroke", stroke)
    stroke_width = float(element.get("stroke-width", stroke_width))
    tag = element.tag.replace(SVG, "")
    number = lambda name, default=0.0: float(element.get(name, default))
    if tag == "rect":
        yield ("rect", (number("x"), number("y"), number("width"), number("height"),
                        number("rx")), colour(element.get("fill", "#000000")))
    elif tag == "line":
        yield ("line", (number("x1"), number("y1"), number("x2"), number("y2"),
                        stroke_width), colour(stroke))
    elif tag == "polygon":
        values = [float(v) for v in element.get("points").replace(",", " ").split()]
        yield ("polygon", list(zip(values[0::2], values[1::2])), colour(element.get("fill")))
    elif tag not in ("svg", "g"):
        raise SystemExit(f"make_icon.py: the drawing has a {tag}, which it cannot paint")
    for child in element:
        yield from shapes(child, stroke, stroke_width)


def inside(kind, data, x, y):
    if kind == "rect":
        left, top, width, height, r = data
        if not (left <= x <= left + width and top <= y <= top + height):
            return False
        cx = min(max(x, left + r), left + width - r)
        cy = min(max(y, top + r), top + height - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == "line":
        x1, y1, x2, y2, width = data
        dx, dy = x2 - x1, y2 - y1
        length2 = dx * dx + dy * dy
        t = ((x - x1) * dx + (y - y1) * dy) / length2
        if t < 0 or t > 1:  # butt ends
            return False
        px, py = x1 + t * dx, y1 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    # A polygon, by the even-odd rule.
    odd = False
    for (ax, ay), (bx, by) in zip(data, data[1:] + data[:1]):
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            odd = not odd
    return odd


def render(drawing, view, size):
    """RGBA rows of the drawing at size x size pixels."""
    rows = []
    scale = view / size
    samples = min(8, max(2, -(-128 // size)))
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * scale
                    y = (py + (sy + 0.5) / samples) * scale
                    painted = None
                    for kind, data, fill in drawing:
                        if inside(kind, data, x, y):
                            painted = fill
                    if painted is not None:
                        r, g, b, a = r + painted[0], g + painted[1], b + painted[2], a + 1
            if a:
                row += bytes((round(r / a), round(g / a), round(b / a),
                              round(255 * a / samples ** 2)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png(rows, size):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: make_icon.py SVG ICO")
    root = ET.parse(sys.argv[1]).getroot()
    view = float(root.get("viewBox").split()[2])
    drawing = list(shapes(root))
    images = [png(render(drawing, view, size), size) for size in SIZES]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries = b""
    for size, image in zip(SIZES, images):
        # A size of 256 is written as 0.
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image),
                               offset)
        offset += len(image)
    with open(sys.argv[2], "wb") as out:
        out.write(header + entries + b"".join(images))


if __name__ == "__main__":
    main()
