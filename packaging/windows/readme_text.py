#!/usr/bin/env python3
"""The README as a Windows user reads it: README.txt of the zip, in plain text.

    readme_text.py README.md VERSION LIBRARIES > README.txt

Takes the user's part of README.md (every section but "Set up", which builds the programs
from source, "What you see", which is pictures only, and "For developers"), the Windows
section first, and writes it as plain text: headings underlined ("-", "~" for a section's
parts), tables as aligned
columns, code blocks indented, no Markdown marks, no pictures (the zip has none), links by
their words. <version> becomes VERSION; LIBRARIES, a file of one line a library, is
listed at the end of the Windows section as what this zip holds. Line ends are the
caller's to make CR LF.
"""
import re
import sys

LEFT_OUT = {"Set up", "What you see", "For developers"}
# Marks a code block's line, whose text stays as it is.
CODE = "\0"


def inline(text):
    text = re.sub(r"!\[[^\]]*\]\([^)]*\)", "", text)  # pictures
    text = re.sub(r"\[([^\]]+)\]\((https?://[^)]+)\)", r"\1 (\2)", text)
    text = re.sub(r"\[([^\]]+)\]\([^)]*\)", r"\1", text)  # the README's own parts
    text = re.sub(r"\*\*([^*]+)\*\*", r"\1", text)
    text = re.sub(r"`([^`]+)`", r"\1", text)
    return text


def table(rows):
    cells = [[inline(c.strip()) for c in row.strip().strip("|").split("|")] for row in rows
             if not re.fullmatch(r"\|?[\s:|-]+\|?", row.strip())]
    widths = [max(len(row[i]) for row in cells if i < len(row)) for i in range(len(cells[0]))]
    out = []
    for n, row in enumerate(cells):
        out.append("  ".join(c.ljust(w) for c, w in zip(row, widths)).rstrip())
        if n == 0:
            out.append("  ".join("-" * w for w in widths))
    return out


def text_of(lines):
    out = []
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("```"):
            i += 1
            while i < len(lines) and not lines[i].startswith("```"):
                out.append(CODE + "    " + lines[i] if lines[i] else "")
                i += 1
        elif line.lstrip().startswith("```"):  # a code block inside a list
            indent = line[:len(line) - len(line.lstrip())]
            i += 1
            while i < len(lines) and not lines[i].lstrip().startswith("```"):
                out.append(CODE + indent + "    " + lines[i][len(indent):] if lines[i] else "")
                i += 1
        elif line.startswith("|"):
            rows = []
            while i < len(lines) and lines[i].startswith("|"):
                rows.append(lines[i])
                i += 1
            out.extend(table(rows))
            continue
        elif line.startswith("## ") or line.startswith("### "):
            level, title = line.split(" ", 1)
            title = inline(title)
            out += [title, ("-" if level == "##" else "~") * len(title)]
        else:
            shown = inline(line).rstrip()
            if shown or not line.strip():
                out.append(shown)
        i += 1
    return out


def main():
    readme, version, libraries = sys.argv[1:4]
    lines = open(readme, encoding="utf-8").read().replace("<version>", version).splitlines()
    title_end = next(i for i, l in enumerate(lines) if l.startswith("## "))
    sections = []
    start = title_end
    for i in range(title_end + 1, len(lines) + 1):
        if i == len(lines) or lines[i].startswith("## "):
            sections.append(lines[start:i])
            start = i
    kept = [s for s in sections if s[0][3:] not in LEFT_OUT]
    kept.sort(key=lambda s: s[0] != "## Windows")
    held = [l.rstrip("\n") for l in open(libraries, encoding="utf-8") if l.strip()]
    title = f"AXISPROBE {version}"
    out = [title, "=" * len(title)] + text_of(lines[1:title_end])
    for section in kept:
        body = text_of(section)
        while body and not body[-1]:
            body.pop()
        if section[0] == "## Windows":
            body += ["", "This zip holds:"] + ["- " + l for l in held]
        out += body + [""]
    # A code span that runs over a line's end loses its marks here.
    out = [l[1:] if l.startswith(CODE) else l.replace("`", "") for l in out]
    text = "\n".join(out)
    text = re.sub(r"\n{3,}", "\n\n", text).rstrip("\n") + "\n"
    sys.stdout.write(text)


if __name__ == "__main__":
    main()
