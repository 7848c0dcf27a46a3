#!/usr/bin/python3
"""Counts the letter pairs of tests/data/russian-sample.txt into detect/russian_pairs.cpp.

    tools/make_russian_pairs.py          write detect/russian_pairs.cpp
    tools/make_russian_pairs.py --check  exit 1 when the committed file differs from what this makes

The text is folded the way the scorer reads text: lower case, ё as е, every run of non-letters as one
gap. Class 0 is the gap, classes 1..32 the letters а..я.
"""

import argparse
import sys

from letter_pairs import ROOT, pair_counts, source_file, write_or_check

SAMPLE = ROOT / "tests" / "data" / "russian-sample.txt"
OUTPUT = ROOT / "detect" / "russian_pairs.cpp"

LETTERS = "абвгдежзийклмнопрстуфхцчшщъыьэюя"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    arguments = parser.parse_args()
    text = SAMPLE.read_text(encoding="utf-8").replace("ё", "е").replace("Ё", "Е")
    content = source_file(pair_counts(text, LETTERS), LETTERS,
                          "tools/make_russian_pairs.py from tests/data/russian-sample.txt", "russian_pairs.h",
                          "std::array<std::uint16_t, kPairClasses * kPairClasses> kRussianPairCounts", 3)
    return write_or_check(OUTPUT, content, arguments.check)


if __name__ == "__main__":
    sys.exit(main())
