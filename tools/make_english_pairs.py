#!/usr/bin/python3
"""Counts English letter pairs into detect/english_pairs.cpp.

    tools/make_english_pairs.py          write detect/english_pairs.cpp
    tools/make_english_pairs.py --check  exit 1 when the committed file differs from what this makes

The text is the King James Version of the Bible (1611), which is in the public domain, as Debian's
package bible-kjv-text ships it and its program `bible` (package bible-kjv) prints it: the books
listed in BOOKS, chosen for their mix of narrative, dialogue, proverbs and letters. The text is
folded the way the scorer reads it: lower case, every run of non-letters as one gap. Class 0 is the
gap, classes 1..26 the letters a..z.
"""

import argparse
import pathlib
import re
import shutil
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUTPUT = ROOT / "detect" / "english_pairs.cpp"

BOOKS = [
    "Genesis 1:1-50:26",
    "Ruth 1:1-4:22",
    "Esther 1:1-10:3",
    "Proverbs 1:1-31:31",
    "Luke 1:1-24:53",
    "Acts 1:1-28:31",
]

LETTERS = "abcdefghijklmnopqrstuvwxyz"
CLASSES = len(LETTERS) + 1


def book_text(spec):
    printed = subprocess.run(["bible", spec], check=True, capture_output=True, text=True).stdout
    lines = []
    for line in printed.splitlines():
        if re.fullmatch(r"\s*[0-9]?\s*[A-Za-z ]+ [0-9]+\s*", line):
            continue  # a chapter heading such as "Genesis 12"
        lines.append(re.sub(r"^\s*[0-9]+ ", "", line))
    return "\n".join(lines)


def classes_of(text):
    previous_was_gap = True
    yield 0
    for character in text.lower():
        index = LETTERS.find(character)
        if index >= 0:
            previous_was_gap = False
            yield index + 1
        elif not previous_was_gap:
            previous_was_gap = True
            yield 0


def pair_counts(text):
    counts = [[0] * CLASSES for _ in range(CLASSES)]
    sequence = list(classes_of(text))
    for first, second in zip(sequence, sequence[1:]):
        counts[first][second] += 1
    return counts


def source_file(counts):
    rows = []
    for first, row in enumerate(counts):
        label = "gap" if first == 0 else LETTERS[first - 1]
        rows.append("    " + ", ".join(f"{count:5d}" for count in row) + f",  // {label}")
    return (
        "// Made by tools/make_english_pairs.py from the King James Bible (public domain); do not edit.\n"
        "#include \"detect/english_pairs.h\"\n"
        "\n"
        "namespace tarvisk {\n"
        "\n"
        "const std::array<std::uint32_t, kEnglishClasses * kEnglishClasses> kEnglishPairCounts = {\n"
        + "\n".join(rows) + "\n"
        "};\n"
        "\n"
        "}  // namespace tarvisk\n"
    )


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    arguments = parser.parse_args()
    if shutil.which("bible") is None:
        print("needs the program 'bible': apt-get install bible-kjv", file=sys.stderr)
        return 2
    content = source_file(pair_counts("\n".join(book_text(book) for book in BOOKS)))
    if arguments.check:
        if OUTPUT.read_text(encoding="utf-8") != content:
            print(f"{OUTPUT.relative_to(ROOT)} differs from what the script makes", file=sys.stderr)
            return 1
        return 0
    OUTPUT.write_text(content, encoding="utf-8", newline="\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
