#!/usr/bin/python3
"""Counts the letter pairs of tests/data/russian-sample.txt into detect/russian_pairs.cpp.

    tools/make_russian_pairs.py          write detect/russian_pairs.cpp
    tools/make_russian_pairs.py --check  exit 1 when the committed file differs from what this makes

The text is folded the way the scorer reads text: lower case, ё as е, every run of non-letters as one
gap. Class 0 is the gap, classes 1..32 the letters а..я.
"""

import argparse
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SAMPLE = ROOT / "tests" / "data" / "russian-sample.txt"
OUTPUT = ROOT / "detect" / "russian_pairs.cpp"

LETTERS = "абвгдежзийклмнопрстуфхцчшщъыьэюя"
CLASSES = len(LETTERS) + 1


def classes_of(text):
    previous_was_gap = False
    for character in text.lower().replace("ё", "е"):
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
        rows.append("    " + ", ".join(f"{count:3d}" for count in row) + f",  // {label}")
    return (
        "// Made by tools/make_russian_pairs.py from tests/data/russian-sample.txt; do not edit.\n"
        "#include \"detect/russian_pairs.h\"\n"
        "\n"
        "namespace tarvisk {\n"
        "\n"
        "const std::array<std::uint16_t, kPairClasses * kPairClasses> kRussianPairCounts = {\n"
        + "\n".join(rows) + "\n"
        "};\n"
        "\n"
        "}  // namespace tarvisk\n"
    )


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    arguments = parser.parse_args()
    content = source_file(pair_counts(SAMPLE.read_text(encoding="utf-8")))
    if arguments.check:
        if OUTPUT.read_text(encoding="utf-8") != content:
            print(f"{OUTPUT.relative_to(ROOT)} differs from what the script makes", file=sys.stderr)
            return 1
        return 0
    OUTPUT.write_text(content, encoding="utf-8", newline="\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
