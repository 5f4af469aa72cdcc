#!/usr/bin/env python3
"""Lists a Windows program's resources, for the Windows run to check them.

    pe_resources.py PROGRAM.exe

Prints one line for each resource type the program holds, with how many there are
("icon 10", "group_icon 1", "version 1", "manifest 1"), then the version resource's strings
("FileVersion=1.2.0") and the sizes of the icons (from the PNG inside each), and the
manifest's text.
"""
import struct
import sys

TYPES = {3: "icon", 14: "group_icon", 16: "version", 24: "manifest"}


def main():
    data = open(sys.argv[1], "rb").read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    table = pe + 24 + optional_size
    rsrc = None
    for i in range(sections):
        name, _, virtual, raw_size, raw = struct.unpack_from("<8sIIII", data, table + 40 * i)
        if name.rstrip(b"\0") == b".rsrc":
            rsrc = (virtual, raw)
    if rsrc is None:
        raise SystemExit("no resources")
    virtual, raw = rsrc

    def entries(offset):
        named, numbered = struct.unpack_from("<12xHH", data, raw + offset)
        for i in range(named + numbered):
            ident, target = struct.unpack_from("<II", data, raw + offset + 16 + 8 * i)
            yield ident, target

    def leaves(target):
        if target & 0x80000000:
            for _, below in entries(target & 0x7FFFFFFF):
                yield from leaves(below)
        else:
            address, size = struct.unpack_from("<II", data, raw + target)
            yield data[raw + address - virtual:raw + address - virtual + size]

    found = {}
    for ident, target in entries(0):
        if ident in TYPES:
            found[TYPES[ident]] = list(leaves(target))
    for name in sorted(found):
        print(name, len(found[name]))
    for blob in found.get("version", []):
        text = blob.decode("utf-16-le", "replace")
        for key in ("CompanyName", "FileDescription", "FileVersion", "LegalCopyright",
                    "OriginalFilename", "ProductName", "ProductVersion"):
            at = text.find(key + "\0")
            if at >= 0:
                value = text[at + len(key):].lstrip("\0").split("\0")[0]
                print(f"{key}={value}")
    for blob in found.get("icon", []):
        if blob[:8] == b"\x89PNG\r\n\x1a\n":
            width, height = struct.unpack_from(">II", blob, 16)
            print(f"icon {width}x{height}")
    for blob in found.get("manifest", []):
        print(blob.decode("utf-8"))


if __name__ == "__main__":
    main()
