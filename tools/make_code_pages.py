#!/usr/bin/python3
"""Writes strings/code_page_tables.cpp: the upper halves of the code pages text is shown in.

    tools/make_code_pages.py          write it
    tools/make_code_pages.py --check  exit 1 when the committed file differs from what this makes

The characters come from Python's own codecs. A byte a code page leaves undefined reads as the
control character of the same number, as Windows reads it (Windows-1252's 0x81, 0x8D, 0x8F, 0x90,
0x9D). Windows-1251 is not here: strings/cp1251.cpp holds it.
"""

import argparse
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUTPUT = ROOT / "strings" / "code_page_tables.cpp"

# The name in CodePage, and Python's codec.
PAGES = [
    ("Cp1252", "cp1252"),
    ("Latin1", "latin_1"),
    ("Cp866", "cp866"),
    ("Koi8R", "koi8_r"),
    ("Koi8U", "koi8_u"),
    ("MacCyrillic", "mac_cyrillic"),
    ("Iso8859_5", "iso8859_5"),
]


def upper_half(codec):
    points = []
    for byte in range(0x80, 0x100):
        try:
            points.append(ord(bytes([byte]).decode(codec)))
        except UnicodeDecodeError:
            points.append(byte)
    return points


def made():
    lines = [
        "// Made by tools/make_code_pages.py from Python's codecs; do not edit by hand.",
        '#include "strings/code_pages.h"',
        "",
        "namespace tarvisk::code_page_tables {",
        "",
    ]
    for name, codec in PAGES:
        points = upper_half(codec)
        lines.append(f"// {codec}: the code points of the bytes 0x80..0xFF.")
        lines.append(f"extern const std::array<char16_t, 128> k{name} = {{")
        for row in range(0, 128, 8):
            values = ", ".join(f"0x{p:04X}" for p in points[row:row + 8])
            lines.append(f"    {values},  // {0x80 + row:02X}")
        lines.append("};")
        lines.append("")
    lines.append("}  // namespace tarvisk::code_page_tables")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    arguments = parser.parse_args()
    text = made()
    if arguments.check:
        if not OUTPUT.is_file() or OUTPUT.read_text(encoding="utf-8") != text:
            print("strings/code_page_tables.cpp differs from what the script makes", file=sys.stderr)
            return 1
        return 0
    OUTPUT.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
