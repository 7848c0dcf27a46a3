#!/usr/bin/python3
"""Picks the Ukrainian, Belarusian, Bulgarian, Serbian and Macedonian texts of the guess corpus.

    tools/pick_cyrillic_texts.py          write tests/data/guess/cyrillic.txt
    tools/pick_cyrillic_texts.py --check  exit 1 when the committed file differs from what this picks,
                                          77 when the packages it picks from are not installed

The texts are translated messages from the message catalogs (.mo files) that Debian packages ship
under /usr/share/locale/LANGUAGE/, the packages and versions in CATALOGS; none of them is one the
letter pairs are counted from (tools/make_cyrillic_pairs.py), so the corpus judges the pairs on text
they have not seen. Each package's licence is in its copyright file under /usr/share/doc. Three kinds
of text per language, each after a line "=== KIND: NAME" where KIND is the language's code and the
kind, as the corpus reads them:
- prose: a run of consecutive long messages, one a line, as a help text or a log shows them;
- short: one message of 2 to 40 characters (a menu item, a title, a button), the keyboard
  accelerator marks taken out;
- code: a few entries of the catalog as a .po file holds them.
"""

import gettext
import re
import sys

from letter_pairs import ROOT, generate_from_packages

OUTPUT = ROOT / "tests" / "data" / "guess" / "cyrillic.txt"

# language code -> [(package, version, domain)]
CATALOGS = {
    "uk": [("apt", "2.6.1", "apt"), ("tar", "1.34+dfsg-1.2+deb12u1", "tar"), ("sed", "4.9-1", "sed"),
           ("systemd", "252.38-1~deb12u1", "systemd")],
    "be": [("systemd", "252.38-1~deb12u1", "systemd"), ("wget", "1.21.3-1+deb12u1", "wget"),
           ("grep", "3.8-5", "grep"), ("libgdk-pixbuf2.0-common", "2.42.10+dfsg-1+deb12u2", "gdk-pixbuf")],
    "bg": [("git", "1:2.39.5-0+deb12u3", "git"), ("tar", "1.34+dfsg-1.2+deb12u1", "tar"),
           ("apt", "2.6.1", "apt"), ("systemd", "252.38-1~deb12u1", "systemd")],
    "sr": [("coreutils", "9.1-1", "coreutils"), ("bash", "5.2.15-2+b8", "bash"),
           ("tar", "1.34+dfsg-1.2+deb12u1", "tar"), ("systemd", "252.38-1~deb12u1", "systemd")],
    "mk": [("libgdk-pixbuf2.0-common", "2.42.10+dfsg-1+deb12u2", "gdk-pixbuf"),
           ("at-spi2-common", "2.46.0-5", "at-spi2-core"), ("iso-codes", "4.15.0-1", "iso_3166-1"),
           ("xdg-user-dirs", "0.18-1", "xdg-user-dirs"), ("software-properties-common", "0.99.30-4.1~deb12u1",
                                                          "software-properties")],
}

PER_CATALOG = {"prose": 2, "short": 3, "code": 1}


def messages(language, domain):
    """(English, translation) pairs of a catalog whose translation is mostly Cyrillic, in msgid order."""
    with open(f"/usr/share/locale/{language}/LC_MESSAGES/{domain}.mo", "rb") as file:
        catalog = gettext.GNUTranslations(file)._catalog
    found = []
    for key, text in sorted(catalog.items(), key=str):
        if not isinstance(key, str) or not key or "\x00" in key:
            continue
        letters = [c for c in text if c.isalpha()]
        cyrillic = [c for c in letters if "\u0400" <= c <= "\u04ff"]
        if len(cyrillic) >= 2 and len(cyrillic) * 10 >= len(letters) * 8 and text.encode("cp1251", "ignore").decode("cp1251") == text:
            found.append((key, text))
    return found


def plain(text):
    """A message as it shows: no accelerator marks, one line."""
    return re.sub(r"\s+", " ", re.sub(r"[_&](?=\w)", "", text)).strip()


def spread(items, count):
    """`count` items spread evenly over the list."""
    if not items:
        return []
    step = max(1, len(items) // count)
    return items[step // 2::step][:count]


def prose(found, count):
    long = [text for _, text in found if len(text) >= 60 and "%" not in text]
    texts = []
    for start in spread(list(range(0, max(1, len(long) - 4))), count):
        lines = [plain(text) for text in long[start:start + 4]]
        texts.append("\n".join(lines))
    return texts


def short(found, count):
    return spread([plain(text) for _, text in found if 2 <= len(plain(text)) <= 40 and "%" not in text], count)


def po_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def code(found, count):
    entries = [(key, text) for key, text in found if len(text) <= 80 and "\n" not in text]
    texts = []
    for start in spread(list(range(0, max(1, len(entries) - 3))), count):
        texts.append("\n\n".join(f"msgid {po_string(key)}\nmsgstr {po_string(text)}"
                                 for key, text in entries[start:start + 3]))
    return texts


def made_file():
    lines = []
    for language, catalogs in CATALOGS.items():
        for package, _, domain in catalogs:
            found = messages(language, domain)
            for kind, pick in (("prose", prose), ("short", short), ("code", code)):
                for number, text in enumerate(pick(found, PER_CATALOG[kind]), 1):
                    lines.append(f"=== {language}-{kind}: {package} ({domain}.mo) {number}")
                    lines.append(text)
    return "\n".join(lines) + "\n"


def main():
    return generate_from_packages(__doc__.splitlines()[0], [(package, version) for catalogs in CATALOGS.values() for package, version, _ in catalogs], OUTPUT, made_file)


if __name__ == "__main__":
    sys.exit(main())
