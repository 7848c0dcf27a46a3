#!/usr/bin/python3
"""Counts the letter pairs of Ukrainian, Belarusian, Bulgarian, Serbian and Macedonian into detect/cyrillic_pairs.cpp.

    tools/make_cyrillic_pairs.py          write detect/cyrillic_pairs.cpp
    tools/make_cyrillic_pairs.py --check  exit 1 when the committed file differs from what this makes,
                                          77 when the packages it counts from are not installed

Each language is counted from translations that Debian packages ship, the versions named in SOURCES:
the manual pages of the manpages-l10n project (packages manpages-uk, manpages-sr, manpages-mk;
GPL-3+, see /usr/share/doc/manpages-uk/copyright) with the troff markup taken out, and the message
catalogs of GNU and GNOME programs (the translated messages of the .mo files under
/usr/share/locale/LANGUAGE/: coreutils and bash, GPL-3+; the GNU C library's libc-l10n, LGPL-2.1+;
GLib, LGPL-2.1+; GTK 2, LGPL-2+; each package's copyright file under /usr/share/doc says so). Only
the counts are kept, not the text. The text is folded the way the scorer reads it: lower case, ё as
е, every run of non-letters (an apostrophe included) as one gap. Class 0 is the gap, classes 1.. the
language's letters in the order of its alphabet below.

Beside the pairs, each language's one-letter words: the letters that stand alone as a word at least
once in ONE_LETTER_SHARE words of its text.
"""

import gettext
import subprocess
import sys

from letter_pairs import ROOT, generate_from_packages, page_text, pair_counts

OUTPUT = ROOT / "detect" / "cyrillic_pairs.cpp"

ONE_LETTER_SHARE = 2000


class Language:
    def __init__(self, name, letters, sources):
        self.name = name          # the C++ name: kUkrainian...
        self.letters = letters    # small letters, in the order of the alphabet
        self.sources = sources    # (package, version, kind, file) with kind "man" or "mo"


def manpages(package):
    return (package, "4.18.1-1", "man", None)


SOURCES_MO = {
    "coreutils": "9.1-1",
    "bash": "5.2.15-2+b8",
    "libc-l10n": "2.36-9+deb12u14",
    "libglib2.0-data": "2.74.6-2+deb12u8",
    "libgtk2.0-common": "2.24.33-2+deb12u1",
}


def catalog(package, language, domain):
    return (package, SOURCES_MO[package], "mo", f"/usr/share/locale/{language}/LC_MESSAGES/{domain}.mo")


LANGUAGES = [
    Language("Ukrainian", "абвгґдеєжзиіїйклмнопрстуфхцчшщьюя", [manpages("manpages-uk")]),
    Language("Belarusian", "абвгдежзійклмнопрстуўфхцчшыьэюя", [
        catalog("coreutils", "be", "coreutils"), catalog("libc-l10n", "be", "libc"),
        catalog("libglib2.0-data", "be", "glib20"), catalog("libgtk2.0-common", "be", "gtk20"),
        catalog("libgtk2.0-common", "be", "gtk20-properties")]),
    Language("Bulgarian", "абвгдежзийклмнопрстуфхцчшщъьюя", [
        catalog("coreutils", "bg", "coreutils"), catalog("bash", "bg", "bash")]),
    Language("Serbian", "абвгдђежзијклљмнњопрстћуфхцчџш", [manpages("manpages-sr")]),
    Language("Macedonian", "абвгдѓежзѕијклљмнњопрстќуфхцчџш", [
        manpages("manpages-mk"), catalog("libglib2.0-data", "mk", "glib20"),
        catalog("libgtk2.0-common", "mk", "gtk20"), catalog("libgtk2.0-common", "mk", "gtk20-properties")]),
]


def catalog_text(path):
    with open(path, "rb") as file:
        messages = gettext.GNUTranslations(file)._catalog
    return "\n".join(text for key, text in sorted(messages.items(), key=str) if key != "")


def source_text(package, kind, file):
    if kind == "mo":
        return catalog_text(file)
    listed = subprocess.run(["dpkg-query", "-L", package], check=True, capture_output=True, text=True).stdout
    pages = sorted(line for line in listed.splitlines() if line.startswith("/usr/share/man/") and line.endswith(".gz"))
    return "\n".join(page_text(page) for page in pages)


def one_letter_words(text, letters):
    words = []
    word = ""
    for character in text.lower() + " ":
        if character in letters:
            word += character
        elif word:
            words.append(word)
            word = ""
    alone = {letter: 0 for letter in letters}
    for word in words:
        if len(word) == 1:
            alone[word] += 1
    return "".join(letter for letter in letters if alone[letter] * ONE_LETTER_SHARE >= len(words))


def cp1251_literal(text):
    return '"' + "".join(f"\\x{byte:02X}" for byte in text.encode("cp1251")) + '"'


def language_source(language):
    text = "\n".join(source_text(package, kind, file) for package, _, kind, file in language.sources)
    text = text.replace("ё", "е").replace("Ё", "Е")
    letters = language.letters
    counts = pair_counts(text, letters)
    rows = []
    for first, row in enumerate(counts):
        label = "gap" if first == 0 else letters[first - 1]
        rows.append("    " + ", ".join(f"{count:5d}" for count in row) + f",  // {label}")
    named = ", ".join(sorted({f"{package} {version}" for package, version, _, _ in language.sources}))
    array = f"k{language.name}Pairs"
    return (
        f"// {language.name}: {named}\n"
        f"constexpr std::uint32_t {array}[] = {{\n" + "\n".join(rows) + "\n};\n",
        f"    {{\"{language.name}\", {cp1251_literal(letters)}, {cp1251_literal(letters.upper())},\n"
        f"     {cp1251_literal(one_letter_words(text, letters))}, {array}}},",
    )


def made_file():
    parts = [language_source(language) for language in LANGUAGES]
    return (
        "// Made by tools/make_cyrillic_pairs.py from the Debian packages named at each language; do not edit.\n"
        "#include \"detect/cyrillic_pairs.h\"\n"
        "\n"
        "namespace tarvisk {\n"
        "namespace {\n"
        "\n"
        + "\n".join(array for array, _ in parts) +
        "\n"
        "}  // namespace\n"
        "\n"
        f"const std::array<CyrillicLanguage, {len(parts)}> kCyrillicLanguages = {{{{\n"
        + "\n".join(entry for _, entry in parts) + "\n"
        "}};\n"
        "\n"
        "}  // namespace tarvisk\n"
    )


def main():
    return generate_from_packages(__doc__.splitlines()[0], [(package, version) for language in LANGUAGES for package, version, _, _ in language.sources], OUTPUT, made_file)


if __name__ == "__main__":
    sys.exit(main())
