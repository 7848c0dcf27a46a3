#!/usr/bin/python3
"""Counts Russian letter pairs into detect/russian_pairs.cpp.

    tools/make_russian_pairs.py          write detect/russian_pairs.cpp
    tools/make_russian_pairs.py --check  exit 1 when the committed file differs from what this makes

The text is the Russian manual pages of Debian's package manpages-ru (translations by the
manpages-l10n project, GPL-3+, see /usr/share/doc/manpages-ru/copyright), PACKAGE_VERSION of it, with
the troff markup taken out, and the prose sample tests/data/russian-sample.txt. A sample of some
kilobytes sees too few of the rarer pairs; the pages give some megabytes of ordinary technical
Russian. Only the counts are kept, not the text. The text is folded the way the scorer reads text:
lower case, ё as е, every run of non-letters as one gap. Class 0 is the gap, classes 1..32 the
letters а..я.
"""

import argparse
import subprocess
import sys

from letter_pairs import ROOT, page_text, pair_counts, source_file, write_or_check

SAMPLE = ROOT / "tests" / "data" / "russian-sample.txt"
OUTPUT = ROOT / "detect" / "russian_pairs.cpp"
PACKAGE = "manpages-ru"
PACKAGE_VERSION = "4.18.1-1"  # the counts are of this version's pages

LETTERS = "абвгдежзийклмнопрстуфхцчшщъыьэюя"

def installed_version():
    shown = subprocess.run(["dpkg-query", "-W", "-f=${Version}", PACKAGE], capture_output=True, text=True)
    return shown.stdout.strip() if shown.returncode == 0 else None


def page_files():
    listed = subprocess.run(["dpkg-query", "-L", PACKAGE], check=True, capture_output=True, text=True).stdout
    return sorted(line for line in listed.splitlines() if line.startswith("/usr/share/man/ru/") and line.endswith(".gz"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    arguments = parser.parse_args()
    version = installed_version()
    if version != PACKAGE_VERSION:
        print(f"needs {PACKAGE} {PACKAGE_VERSION} (apt-get install {PACKAGE}), found {version or 'none'}",
              file=sys.stderr)
        return 2
    texts = [page_text(path) for path in page_files()]
    texts.append(SAMPLE.read_text(encoding="utf-8"))
    text = "\n".join(texts).replace("ё", "е").replace("Ё", "Е")
    content = source_file(pair_counts(text, LETTERS), LETTERS,
                          f"tools/make_russian_pairs.py from Debian's {PACKAGE} {PACKAGE_VERSION} (GPL-3+) "
                          "and tests/data/russian-sample.txt", "russian_pairs.h",
                          "std::array<std::uint16_t, kPairClasses * kPairClasses> kRussianPairCounts", 5)
    return write_or_check(OUTPUT, content, arguments.check)


if __name__ == "__main__":
    sys.exit(main())
