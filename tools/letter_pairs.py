"""What the letter-pair generators share: counting the pairs of a text and writing them as C++.

The text is folded the way the scorer reads text: lower case, every run of non-letters as one gap.
Class 0 is the gap, classes 1.. the letters in the order given.
"""

import argparse
import gzip
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent


# A troff escape: a font or size change, a named character, a string or number register.
ESCAPE = re.compile(r"\\(?:f(?:\[[^\]]*\]|\(..|.)|s[-+]?\d+|\(..|\[[^\]]*\]|\*(?:\(..|.)|n(?:\(..|.)|.)")


def page_text(path):
    """The words of a page: a request line keeps what follows its name (.SH ИМЯ, .B слово)."""
    lines = []
    for line in gzip.open(path).read().decode("utf-8", "replace").splitlines():
        if line.startswith(('.\\"', "'\\\"")):
            continue  # a comment
        if line.startswith((".", "'")):
            line = line.partition(" ")[2]
        lines.append(ESCAPE.sub(" ", line))
    return "\n".join(lines)


def classes_of(text, letters):
    previous_was_gap = False
    for character in text.lower():
        index = letters.find(character)
        if index >= 0:
            previous_was_gap = False
            yield index + 1
        elif not previous_was_gap:
            previous_was_gap = True
            yield 0


def pair_counts(text, letters):
    classes = len(letters) + 1
    counts = [[0] * classes for _ in range(classes)]
    sequence = list(classes_of(text, letters))
    for first, second in zip(sequence, sequence[1:]):
        counts[first][second] += 1
    return counts


def source_file(counts, letters, made_from, header, declaration, width):
    """detect/NAME.cpp: `declaration` is the array's type and name, each count `width` wide."""
    rows = []
    for first, row in enumerate(counts):
        label = "gap" if first == 0 else letters[first - 1]
        rows.append("    " + ", ".join(f"{count:{width}d}" for count in row) + f",  // {label}")
    return (
        f"// Made by {made_from}; do not edit.\n"
        f"#include \"detect/{header}\"\n"
        "\n"
        "namespace tarvisk {\n"
        "\n"
        f"const {declaration} = {{\n"
        + "\n".join(rows) + "\n"
        "};\n"
        "\n"
        "}  // namespace tarvisk\n"
    )


def write_or_check(output, content, check):
    """Writes the file, or with `check` returns 1 when the committed one differs."""
    if check:
        if output.read_text(encoding="utf-8") != content:
            print(f"{output.relative_to(ROOT)} differs from what the script makes", file=sys.stderr)
            return 1
        return 0
    output.write_text(content, encoding="utf-8", newline="\n")
    return 0


def installed_version(package):
    shown = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], capture_output=True, text=True)
    return shown.stdout.strip() if shown.returncode == 0 else None


def generate_from_packages(description, wanted, output, make):
    """The main of a script that makes `output` with `make()` from Debian packages: `wanted` is the
    (package, version) pairs it reads. Without them it says which and exits 2, or 77 with --check
    (a test then counts as skipped)."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--check", action="store_true")
    arguments = parser.parse_args()
    missing = sorted(f"{package} {version}" for package, version in set(wanted) if installed_version(package) != version)
    if missing:
        print("needs these Debian packages at these versions: " + ", ".join(missing), file=sys.stderr)
        return 77 if arguments.check else 2
    return write_or_check(output, make(), arguments.check)
