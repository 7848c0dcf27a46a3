#!/usr/bin/python3
"""Makes the broken forms of the guess corpus: tests/data/guess/broken/*.txt.

    tools/make_guess_corpus.py          write them
    tools/make_guess_corpus.py --check  exit 1 when a committed file differs from what this makes

Each texts file under tests/data/guess/ (UTF-8) holds texts, each after a line "=== kind: name".
Every form file holds the texts of one source, in order, each followed by a line of one form feed
(an empty case where a form is not made of a kind of text).
The forms are made with Python's own codecs, not with the program's tables, so the tables are
checked against an independent reading of each code page.
"""

import argparse
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DATA = ROOT / "tests" / "data" / "guess"
BROKEN = DATA / "broken"
SEPARATOR = b"\x0c\n"


def texts(name):
    """The texts of a texts file, each as (kind, text)."""
    found = []
    for line in (DATA / name).read_text(encoding="utf-8").split("\n"):
        if line.startswith("=== "):
            found.append((line[4:].split(":")[0], []))
        elif found:
            found[-1][1].append(line)
    return [(kind, "\n".join(lines).rstrip("\n")) for kind, lines in found]


# Text a person types: code and program logs are typed in the Latin layout on purpose, and a layout
# table would break them, so their wrong-layout forms are not made.
TYPED_KINDS = {"prose", "mixed", "word", "caps", "phrase"}


# Windows-1251 with 0x98, which the code page leaves undefined, as U+0098 (as Windows reads it).
def to_cp1251(text, errors="strict"):
    return b"".join(b"\x98" if c == "\x98" else c.encode("cp1251", errors) for c in text)


def from_cp1251(data):
    return "".join("\x98" if b == 0x98 else bytes([b]).decode("cp1251") for b in data)


# Typography a code page lacks, as converters and people write it instead.
PLAIN_FORMS = {"—": "-", "–": "-", "«": '"', "»": '"', "„": '"', "“": '"', "‘": "'", "’": "'", "№": "N",
               "•": "*", "€": "EUR", "™": "(TM)", "©": "(c)", "®": "(R)", "°": " deg", "§": "S", "…": "...",
               "’": "'"}


def encoded(text, codec):
    """The text in a code page, with what the code page lacks in its plain form."""
    def one(c):
        try:
            return c.encode(codec)
        except UnicodeEncodeError:
            return PLAIN_FORMS[c].encode(codec)
    return b"".join(one(c) for c in text)


def cp1251_shown_as_koi8r(text):
    # What KOI8-R shows of Windows-1251 bytes, copied into Windows-1251: box drawing becomes '?'.
    return to_cp1251(to_cp1251(text).decode("koi8_r"), errors="replace")


LOWER = "йцукенгшщзхъфывапролджэячсмитьбюё"
LOWER_KEYS = "qwertyuiop[]asdfghjkl;'zxcvbnm,.`"
UPPER = "ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮЁ"
UPPER_KEYS = 'QWERTYUIOP{}ASDFGHJKL:"ZXCVBNM<>~'
# What the same keys give in the Russian layout, and what typing marks such as dashes looks like.
PUNCTUATION = {".": "/", ",": "?", '"': "@", "№": "#", ";": "$", ":": "^", "?": "&",
               "—": "-", "–": "-", "«": '"', "»": '"'}
LAYOUT = {**dict(zip(LOWER, LOWER_KEYS)), **dict(zip(UPPER, UPPER_KEYS))}


def typed_in_latin_layout(word):
    if not any(c in LAYOUT for c in word):
        return word.replace("—", "-")  # a word of the Latin layout itself, typed as it is
    return "".join(LAYOUT.get(c, PUNCTUATION.get(c, c)) for c in word)


def layout(text):
    return "\n".join(" ".join(typed_in_latin_layout(w) for w in line.split(" ")) for line in text.split("\n"))


def half_layout(text):
    """The first half of the words typed right, the rest with the Latin layout on."""
    words = text.split(" ")
    half = len(words) // 2
    return " ".join(words[:half] + [layout(w) for w in words[half:]])


def one_word_layout(text):
    """The longest Russian word (the first of equals) typed with the Latin layout on, with the
    punctuation typed right after it, the rest right."""
    words = re.findall(r"[А-Яа-яЁё]{3,}", text)
    if len(words) < 2 or len(text.split()) < 2:
        return None
    word = max(words, key=len)
    found = re.search(r"(?<![А-Яа-яЁё])" + word + r"(?![А-Яа-яЁё])", text)
    after = re.match(r"[.,?;:]*(?=\s|$)", text[found.end():])
    marks = after.group(0) if after else ""
    typed = "".join(LAYOUT[c] for c in word) + "".join(PUNCTUATION[c] for c in marks)
    return text[:found.start()] + typed + text[found.end() + len(marks):]


def in_utf8_file(broken_cp1251):
    return from_cp1251(broken_cp1251).encode("utf-8")


def shown_as(data, codec):
    """Bytes as a program shows them in a code page; a byte the code page leaves undefined shows as
    the control character of its number, as Windows shows it (Windows-1252's 0x81, 0x8D, ...)."""
    return "".join(bytes([b]).decode(codec, errors="replace").replace("\ufffd", chr(b)) for b in data)


def shown_and_saved(data, codec):
    """Bytes shown in a code page, and what was shown saved (or copied) as UTF-8."""
    return shown_as(data, codec).encode("utf-8")


FORMS = {
    "koi8r-shown-as-cp1251": lambda t: encoded(t, "koi8_r"),
    "cp1251-shown-as-koi8r": cp1251_shown_as_koi8r,
    "cp866-shown-as-cp1251": lambda t: encoded(t, "cp866"),
    "iso8859-5-shown-as-cp1251": lambda t: encoded(t, "iso8859_5"),
    "maccyrillic-shown-as-cp1251": lambda t: encoded(t, "mac_cyrillic"),
    "utf8-shown-as-cp1251": lambda t: t.encode("utf-8"),
    # Through a program that replaces the one code Windows-1251 leaves undefined (И is D0 98).
    "utf8-shown-as-cp1251-lost-98": lambda t: t.encode("utf-8").replace(b"\x98", b"?"),
    # Copied from a page, where the no-break space (Р is D0 A0) becomes a space.
    "utf8-shown-as-cp1251-copied-from-page": lambda t: t.encode("utf-8").replace(b"\xa0", b" "),
    "typed-as-qwerty": lambda t: to_cp1251(layout(t)),
    "half-typed-as-qwerty": lambda t: to_cp1251(half_layout(t)),
    "utf8-file-koi8r-shown-as-cp1251": lambda t: in_utf8_file(encoded(t, "koi8_r")),
    "utf8-file-cp866-shown-as-cp1251": lambda t: in_utf8_file(encoded(t, "cp866")),
    "utf8-file-iso8859-5-shown-as-cp1251": lambda t: in_utf8_file(encoded(t, "iso8859_5")),
    "utf8-file-maccyrillic-shown-as-cp1251": lambda t: in_utf8_file(encoded(t, "mac_cyrillic")),
    # What a KOI8-R terminal shows of Windows-1251 text, box drawing included, saved as UTF-8.
    "utf8-file-cp1251-shown-as-koi8r": lambda t: to_cp1251(t).decode("koi8_r").encode("utf-8"),
    "utf8-file-utf8-shown-as-cp1251": lambda t: in_utf8_file(t.encode("utf-8")),
    "utf8-file-half-typed-as-qwerty": lambda t: half_layout(t).encode("utf-8"),
    "clean-cp1251": to_cp1251,
    "clean-utf8": lambda t: t.encode("utf-8"),
}

# Text shown in one code page or another and saved as UTF-8: a console (CP866), a KOI8-R terminal,
# a page or a mail shown as Windows-1252 or ISO-8859-1, and text saved as UTF-8 three times.
CHAIN_FORMS = {
    "utf8-file-utf8-shown-as-cp866": lambda t: shown_and_saved(t.encode("utf-8"), "cp866"),
    "utf8-file-cp1251-shown-as-cp866": lambda t: shown_and_saved(to_cp1251(t), "cp866"),
    "utf8-file-utf8-shown-as-koi8r": lambda t: shown_and_saved(t.encode("utf-8"), "koi8_r"),
    "utf8-file-utf8-shown-as-cp1252": lambda t: shown_and_saved(t.encode("utf-8"), "cp1252"),
    "utf8-file-utf8-shown-as-latin1": lambda t: shown_and_saved(t.encode("utf-8"), "latin_1"),
    "utf8-file-cp1251-shown-as-cp1252": lambda t: shown_and_saved(to_cp1251(t), "cp1252"),
    "utf8-file-cp1251-shown-as-latin1": lambda t: shown_and_saved(to_cp1251(t), "latin_1"),
    "utf8-file-koi8r-shown-as-latin1": lambda t: shown_and_saved(encoded(t, "koi8_r"), "latin_1"),
    "utf8-file-utf8-saved-three-times": lambda t: in_utf8_file(in_utf8_file(t.encode("utf-8"))),
}

# The forms of the texts from message catalogs: the common ones and the chains.
CATALOG_FORMS = {name: FORMS[name] for name in (
    "koi8r-shown-as-cp1251", "cp866-shown-as-cp1251", "utf8-shown-as-cp1251", "utf8-file-koi8r-shown-as-cp1251",
    "utf8-file-utf8-shown-as-cp1251", "clean-cp1251", "clean-utf8")}
CATALOG_FORMS.update(CHAIN_FORMS)

# Ukrainian: KOI8-U, and what Russian text meets too.
UKRAINIAN_FORMS = {
    "koi8u-shown-as-cp1251": lambda t: encoded(t, "koi8_u"),
    "utf8-file-koi8u-shown-as-cp1251": lambda t: in_utf8_file(encoded(t, "koi8_u")),
    "utf8-file-utf8-shown-as-koi8u": lambda t: shown_and_saved(t.encode("utf-8"), "koi8_u"),
    "utf8-file-utf8-shown-as-cp1251": FORMS["utf8-file-utf8-shown-as-cp1251"],
    "utf8-file-utf8-shown-as-cp866": CHAIN_FORMS["utf8-file-utf8-shown-as-cp866"],
    "clean-cp1251": to_cp1251,
    "clean-utf8": lambda t: t.encode("utf-8"),
}


def encodable(codec, languages=None):
    """A form made only of texts in `languages` (codes, all when None) that the code page holds
    whole, and that it changes (lower-case MacCyrillic is Windows-1251)."""
    def make(language, text):
        if languages is not None and language not in languages:
            return b""
        try:
            made = text.encode(codec)
        except UnicodeEncodeError:
            return b""
        return b"" if made == to_cp1251(text) else made
    return make


# The other Cyrillic languages (cyrillic.txt, each kind "LANGUAGE-KIND"), in the forms whose code
# page holds their letters: KOI8-U is KOI8-R with the Ukrainian letters, CP866 and KOI8-R hold
# Bulgarian; ISO-8859-5 and MacCyrillic hold them all but the Ukrainian ґ, which ISO-8859-5 lacks.
CYRILLIC_FORMS = {
    "koi8r-shown-as-cp1251": encodable("koi8_r", {"bg"}),
    "koi8u-shown-as-cp1251": encodable("koi8_u", {"uk"}),
    "cp866-shown-as-cp1251": encodable("cp866", {"bg"}),
    "iso8859-5-shown-as-cp1251": encodable("iso8859_5"),
    "maccyrillic-shown-as-cp1251": encodable("mac_cyrillic"),
    "utf8-file-iso8859-5-shown-as-cp1251": lambda language, t: in_utf8_file(encodable("iso8859_5")(language, t)),
    "utf8-file-utf8-shown-as-cp1251": lambda language, t: in_utf8_file(t.encode("utf-8")),
    "clean-cp1251": lambda language, t: to_cp1251(t),
    "clean-utf8": lambda language, t: t.encode("utf-8"),
}


CYRILLIC_LINE = re.compile(r"[А-Яа-яЁё]")


def alternate_lines(text, broken, right):
    """Every other line holding Russian (the second, the fourth...) broken, the rest right; None for
    a text with fewer than two such lines."""
    lines = text.split("\n")
    russian = [i for i, line in enumerate(lines) if CYRILLIC_LINE.search(line)]
    if len(russian) < 2:
        return None
    try:
        return b"\n".join(broken(line) if i in russian[1::2] else right(line) for i, line in enumerate(lines))
    except UnicodeEncodeError:
        return None


def parts_cases(russian):
    """(name, [(broken bytes, right text)]) for each form of text broken in parts."""
    prose = [t for kind, t in russian if kind in ("prose", "mixed", "poetry")]
    pairs = list(zip(prose, prose[1:]))
    forms = {
        # A log or a file in Windows-1251 where some of the Russian lines came in KOI8-R.
        "parts-koi8r-lines": [(alternate_lines(t, lambda l: l.encode("koi8_r"), to_cp1251), t) for _, t in russian],
        # A UTF-8 file where some of the Russian lines were shown as Windows-1251 and saved so.
        "parts-utf8-twice-lines": [(alternate_lines(t, lambda l: in_utf8_file(l.encode("utf-8")),
                                                    lambda l: l.encode("utf-8")), t) for _, t in russian],
        # A reply in Windows-1251 quoting a mail whose UTF-8 the mail program showed as Windows-1251.
        "parts-quoted-mail": [(to_cp1251(a) + b"\n\n" + b"\n".join(b"> " + l.encode("utf-8") for l in b.split("\n")),
                               a + "\n\n" + "\n".join("> " + l for l in b.split("\n"))) for a, b in pairs],
        # A Windows-1251 text and a DOS (CP866) one pasted together.
        "parts-two-files": [(to_cp1251(a) + b"\n" + b.encode("cp866"), a + "\n" + b) for a, b in pairs
                            if b.encode("cp866", "replace").decode("cp866") == b],
    }
    return forms


def made_files():
    files = {}
    for form, make in {**FORMS, **CHAIN_FORMS}.items():
        typed = "typed-as-qwerty" in form
        made = (make(t) if not typed or kind in TYPED_KINDS else b"" for kind, t in texts("russian.txt"))
        files[f"{form}.txt"] = b"".join(m + SEPARATOR for m in made)
    for source, forms in (("catalogs-ru", CATALOG_FORMS), ("catalogs-uk", UKRAINIAN_FORMS)):
        for form, make in forms.items():
            files[f"{source}-{form}.txt"] = b"".join(make(t) + SEPARATOR for _, t in texts(f"{source}.txt"))
    # One word typed wrong among text that reads right, in every kind of text: a word in a string in
    # code as in a sentence. Not made of texts of one word.
    made = (one_word_layout(t) for _, t in texts("russian.txt"))
    files["one-word-typed-as-qwerty.txt"] = b"".join((to_cp1251(m) if m else b"") + SEPARATOR for m in made)
    for name, cases in parts_cases(texts("russian.txt")).items():
        files[f"{name}.txt"] = b"".join((broken or b"") + SEPARATOR for broken, _ in cases)
        files[f"{name}.expected.txt"] = b"".join((to_cp1251(right) if broken else b"") + SEPARATOR
                                                 for broken, right in cases)
    files["clean-english.txt"] = b"".join(to_cp1251(t) + SEPARATOR for _, t in texts("english.txt"))
    files["clean-english-utf8.txt"] = b"".join(t.encode("utf-8") + SEPARATOR for _, t in texts("english.txt"))
    for form, make in CYRILLIC_FORMS.items():
        made = (make(kind.split("-")[0], t) for kind, t in texts("cyrillic.txt"))
        files[f"cyrillic-{form}.txt"] = b"".join(m + SEPARATOR for m in made)
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    arguments = parser.parse_args()
    files = made_files()
    if arguments.check:
        stale = [name for name, data in files.items() if not (BROKEN / name).is_file() or (BROKEN / name).read_bytes() != data]
        for name in stale:
            print(f"tests/data/guess/broken/{name} differs from what the script makes", file=sys.stderr)
        return 1 if stale else 0
    BROKEN.mkdir(exist_ok=True)
    for name, data in files.items():
        (BROKEN / name).write_bytes(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
