#!/usr/bin/python3
"""Writes the ready-made tables in charsets/ from the code pages' own definitions.

    tools/make_charsets.py            write charsets/*.charset, charsets/names.txt and names-en.txt
    tools/make_charsets.py --check    compare them with what this script makes; exit 1 on a difference
    tools/make_charsets.py --examples print the before/after example of each table

Every table answers one question: the text the user holds in Tarvisk (Windows-1251 bytes, because that
is how the program reads files and pastes) looks broken in a known way; what should each byte read?
Entry b is the Windows-1251 text that byte b of the broken text stands for.

How the broken text reaches the program decides the bytes:
- Shown as Windows-1251: the bytes are the original ones (a file opened as it is), so entry b is the
  original code page's character of b, written in Windows-1251.
- Shown in another single-byte code page (Windows-1251 text read as KOI8-R): what reaches the program is
  what was on screen, copied, so byte "what b looks like" maps back to b.
- UTF-8 shown as CP866 (a console): the console's pseudographics (the lead bytes D0/D1 and the
  continuation bytes of а..п) have no Windows-1251 character, so a copy from the screen keeps too little to
  fix. The text that can be fixed is the console's bytes themselves (a redirected or saved log), and those
  are the same bytes as UTF-8 shown as Windows-1251: the two files hold the same table under the name the
  user recognises.

Bytes with no sensible reading keep their own code, as in the plain table: a character the original code
page has but Windows-1251 lacks (box drawing, mathematical signs), a code the original page leaves
undefined, and every byte the broken form can never contain. Nothing is invented, and such a byte stays
visible for the user to fix by hand. Entry 0 is the marker "{0}", as in the plain table.
"""

import argparse
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
CHARSET_DIR = ROOT / "charsets"

LOWER = "абвгдежзийклмнопрстуфхцчшщъыьэюя"
UPPER = LOWER.upper()

# The Windows Russian layout against the US one, key by key: unshifted, then shifted.
QWERTY_KEYS = "`1234567890-=qwertyuiop[]\\asdfghjkl;'zxcvbnm,./" \
              "~!@#$%^&*()_+QWERTYUIOP{}|ASDFGHJKL:\"ZXCVBNM<>?"
JCUKEN_KEYS = "ё1234567890-=йцукенгшщзхъ\\фывапролджэячсмитьбю." \
              "Ё!\"№;%:?*()_+ЙЦУКЕНГШЩЗХЪ/ФЫВАПРОЛДЖЭЯЧСМИТЬБЮ,"

# The sentence each table is shown fixing (the keyboard one gets its own, typed form).
EXAMPLE = "Привет, мир!"


def cp1251(text):
    """Windows-1251 bytes of `text`, or None when the code page lacks a character."""
    try:
        return text.encode("cp1251")
    except UnicodeEncodeError:
        return None


def shown(byte, code_page):
    """The character `byte` shows as in `code_page`, or None where the page defines none."""
    if code_page == "cp1251" and byte == 0x98:
        return "\x98"  # Windows reads the undefined 0x98 as U+0098 and writes it back unchanged
    try:
        return bytes([byte]).decode(code_page)
    except UnicodeDecodeError:
        return None


def plain_table():
    table = [bytes([code]) for code in range(256)]
    table[0] = b"{0}"
    return table


def held_byte(byte, display):
    """The Windows-1251 byte the program holds for `byte` seen through `display`, or None."""
    character = shown(byte, display)
    if character is None:
        return None
    if display == "cp1251":
        return byte
    held = cp1251(character)
    return held[0] if held else None


def single_byte_table(original, display):
    """Text written in `original`, seen as `display`."""
    table = plain_table()
    claimed = {}
    for byte in range(1, 256):
        held = held_byte(byte, display)
        character = shown(byte, original)
        reading = cp1251(character) if character is not None else None
        if held is None or reading is None:
            continue
        assert held not in claimed, f"{original}/{display}: byte {held} read two ways"
        claimed[held] = byte
        table[held] = reading
    return table


def utf8_table():
    """Russian UTF-8 seen as Windows-1251: lead bytes vanish, continuation bytes become letters.

    Ё (D0 81) and ё (D1 91) share their second byte with с (D1 81) and Б (D0 91); a byte table cannot
    tell them apart, so the 64 other letters win and Ё/ё come out as с/Б.
    """
    table = plain_table()
    letters = "Ёё" + UPPER + LOWER  # later letters overwrite earlier ones
    owner = {}
    for letter in letters:
        lead, continuation = letter.encode("utf-8")
        table[lead] = b""
        if continuation in owner and owner[continuation] not in "Ёё":
            raise AssertionError(f"{letter} and {owner[continuation]} share byte {continuation:#x}")
        owner[continuation] = letter
        table[continuation] = cp1251(letter)
    return table


def keyboard_table():
    """Russian typed with the Latin layout on: each key's Latin character to its Russian one."""
    table = plain_table()
    assert len(QWERTY_KEYS) == len(JCUKEN_KEYS) == len(set(QWERTY_KEYS))
    for typed, meant in zip(QWERTY_KEYS, JCUKEN_KEYS):
        table[ord(typed)] = cp1251(meant)
    return table


def keyboard_typed(text):
    meant_to_typed = dict(zip(JCUKEN_KEYS, QWERTY_KEYS))
    return "".join(meant_to_typed.get(ch, ch) for ch in text).encode("cp1251")


def utf8_broken(text):
    return text.encode("utf-8")


def single_byte_broken(original, display):
    def broken(text):
        held = bytearray()
        for byte in text.encode(original):
            value = held_byte(byte, display)
            held.append(ord("?") if value is None else value)  # what a copy of the screen keeps
        return bytes(held)
    return broken


# name -> (how it is built, how the example sentence looks broken)
TABLES = {
    "koi8r-shown-as-cp1251": (lambda: single_byte_table("koi8_r", "cp1251"),
                              single_byte_broken("koi8_r", "cp1251")),
    "koi8u-shown-as-cp1251": (lambda: single_byte_table("koi8_u", "cp1251"),
                              single_byte_broken("koi8_u", "cp1251")),
    "cp1251-shown-as-koi8r": (lambda: single_byte_table("cp1251", "koi8_r"),
                              single_byte_broken("cp1251", "koi8_r")),
    "cp866-shown-as-cp1251": (lambda: single_byte_table("cp866", "cp1251"),
                              single_byte_broken("cp866", "cp1251")),
    "iso8859-5-shown-as-cp1251": (lambda: single_byte_table("iso8859_5", "cp1251"),
                                  single_byte_broken("iso8859_5", "cp1251")),
    "maccyrillic-shown-as-cp1251": (lambda: single_byte_table("mac_cyrillic", "cp1251"),
                                    single_byte_broken("mac_cyrillic", "cp1251")),
    "utf8-shown-as-cp1251": (utf8_table, utf8_broken),
    "utf8-shown-as-cp866": (utf8_table, utf8_broken),
    "jcuken-typed-as-qwerty": (keyboard_table, keyboard_typed),
}

# The name the window shows for each table, in the order it offers them ("Готовые наборы").
TITLES = {
    "koi8r-shown-as-cp1251": "KOI8-R, показанный как Windows-1251",
    "cp1251-shown-as-koi8r": "Windows-1251, показанный как KOI8-R",
    "cp866-shown-as-cp1251": "DOS (CP866), показанный как Windows-1251",
    "iso8859-5-shown-as-cp1251": "ISO-8859-5, показанный как Windows-1251",
    "maccyrillic-shown-as-cp1251": "MacCyrillic, показанный как Windows-1251",
    "utf8-shown-as-cp1251": "UTF-8, показанный как Windows-1251",
    "utf8-shown-as-cp866": "UTF-8, сохранённый из консоли DOS (CP866)",
    "jcuken-typed-as-qwerty": "Набрано в латинской раскладке",
    "koi8u-shown-as-cp1251": "KOI8-U (украинский), показанный как Windows-1251",
}
assert TITLES.keys() == TABLES.keys()

# The same names in English, which the converter lists (tarvisk-cli --list).
ENGLISH_TITLES = {
    "koi8r-shown-as-cp1251": "KOI8-R shown as Windows-1251",
    "cp1251-shown-as-koi8r": "Windows-1251 shown as KOI8-R",
    "cp866-shown-as-cp1251": "DOS (CP866) shown as Windows-1251",
    "iso8859-5-shown-as-cp1251": "ISO-8859-5 shown as Windows-1251",
    "maccyrillic-shown-as-cp1251": "MacCyrillic shown as Windows-1251",
    "utf8-shown-as-cp1251": "UTF-8 shown as Windows-1251",
    "utf8-shown-as-cp866": "UTF-8 saved from a DOS (CP866) console",
    "jcuken-typed-as-qwerty": "Typed with the Latin keyboard layout on",
    "koi8u-shown-as-cp1251": "KOI8-U (Ukrainian) shown as Windows-1251",
}
assert ENGLISH_TITLES.keys() == TABLES.keys()

NAMES_FILE = "names.txt"
ENGLISH_NAMES_FILE = "names-en.txt"


def names_file():
    """The index the window reads: "file=title" a line, UTF-8, in the order of the menu."""
    lines = ["# The ready tables and their names in the window's menu, in menu order (UTF-8).",
             "# Written by tools/make_charsets.py; a line is file=name."]
    lines += [f"{name}.charset={title}" for name, title in TITLES.items()]
    return ("\r\n".join(lines) + "\r\n").encode("utf-8")


def english_names_file():
    """The same index with the English names, for the converter's --list."""
    lines = ["# The ready tables and their names in English, in menu order (UTF-8).",
             "# Written by tools/make_charsets.py; a line is file=name."]
    lines += [f"{name}.charset={title}" for name, title in ENGLISH_TITLES.items()]
    return ("\r\n".join(lines) + "\r\n").encode("utf-8")


def charset_file(table):
    """The program's own file layout: "NNN=value" CR LF, lone LF and CR escaped."""
    lines = []
    for code, value in enumerate(table):
        if value == b"\n":
            value = b"[10]"
        elif value == b"\r":
            value = b"[13]"
        lines.append(b"%03d=" % code + value + b"\r\n")
    return b"".join(lines)


def decode(broken, table):
    return b"".join(table[byte] for byte in broken)


def generated():
    files = {}
    for name, (build, broken) in TABLES.items():
        table = build()
        assert decode(broken(EXAMPLE), table) == cp1251(EXAMPLE), name
        files[name + ".charset"] = charset_file(table)
    files[NAMES_FILE] = names_file()
    files[ENGLISH_NAMES_FILE] = english_names_file()
    return files


def check(files):
    problems = []
    for name, content in files.items():
        path = CHARSET_DIR / name
        if not path.exists():
            problems.append(f"{name}: missing")
        elif path.read_bytes() != content:
            problems.append(f"{name}: differs from what the script makes")
    for path in sorted(CHARSET_DIR.glob("*.charset")):
        if path.name not in files:
            problems.append(f"{path.name}: not made by the script")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


def print_examples():
    for name, (_, broken) in TABLES.items():
        seen = broken(EXAMPLE).decode("cp1251", errors="replace")
        print(f"{name}.charset\t{seen}\t{EXAMPLE}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--examples", action="store_true")
    arguments = parser.parse_args()
    files = generated()
    if arguments.examples:
        print_examples()
        return 0
    if arguments.check:
        return check(files)
    CHARSET_DIR.mkdir(exist_ok=True)
    for name, content in files.items():
        (CHARSET_DIR / name).write_bytes(content)
    return 0


if __name__ == "__main__":
    sys.exit(main())
