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
import re
import shutil
import subprocess
import sys

from letter_pairs import ROOT, pair_counts, source_file, write_or_check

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


def book_text(spec):
    printed = subprocess.run(["bible", spec], check=True, capture_output=True, text=True).stdout
    lines = []
    for line in printed.splitlines():
        if re.fullmatch(r"\s*[0-9]?\s*[A-Za-z ]+ [0-9]+\s*", line):
            continue  # a chapter heading such as "Genesis 12"
        lines.append(re.sub(r"^\s*[0-9]+ ", "", line))
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    arguments = parser.parse_args()
    if shutil.which("bible") is None:
        print("needs the program 'bible': apt-get install bible-kjv", file=sys.stderr)
        return 2
    counts = pair_counts("\n".join(book_text(book) for book in BOOKS), LETTERS)
    content = source_file(counts, LETTERS, "tools/make_english_pairs.py from the King James Bible (public domain)",
                          "english_pairs.h",
                          "std::array<std::uint32_t, kEnglishClasses * kEnglishClasses> kEnglishPairCounts", 5)
    return write_or_check(OUTPUT, content, arguments.check)


if __name__ == "__main__":
    sys.exit(main())
