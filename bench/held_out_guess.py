#!/usr/bin/python3
"""How often tarvisk-cli --table best repairs text it has never seen, and how often each confidence
word it says is right.

    bench/held_out_guess.py PATH/TO/tarvisk-cli [WORK-FOLDER]

The texts are translated messages from message catalogs (.mo) that Debian packages ship, none of
them a source of the letter pairs or of the corpus under tests/data/guess: Russian (coreutils, apt,
tar, wget, bash, systemd), Ukrainian (coreutils, wget, grep, bash), Bulgarian (sed, grep, make,
diffutils), Belarusian (findutils, gettext-tools, at-spi2-core), Serbian (sed, grep, diffutils,
wget). Each package's licence is in its copyright file under /usr/share/doc. Of each catalog, runs of
three long messages (prose) and single messages of 2 to 40 characters (short), each broken with
Python's codecs in every form its code pages hold, and clean in Windows-1251 and UTF-8. A catalog
that is not installed is left out and named on standard error.
"""

import gettext
import os
import pathlib
import re
import subprocess
import sys
import tempfile
from collections import Counter, defaultdict

CATALOGS = {
    "ru": ["coreutils", "apt", "tar", "wget", "bash", "systemd"],
    "uk": ["coreutils", "wget", "grep", "bash"],
    "bg": ["sed", "grep", "make", "diffutils"],
    "be": ["findutils", "gettext-tools", "at-spi2-core"],
    "sr": ["sed", "grep", "diffutils", "wget"],
}
PER_CATALOG = 6
WORDS = ("almost certain", "likely", "unsure")


def messages(language, domain):
    path = f"/usr/share/locale/{language}/LC_MESSAGES/{domain}.mo"
    if not os.path.exists(path):
        print(f"not installed: {path}", file=sys.stderr)
        return []
    with open(path, "rb") as file:
        catalog = gettext.GNUTranslations(file)._catalog
    found = []
    for key, text in sorted(catalog.items(), key=str):
        if not isinstance(key, str) or not key or not isinstance(text, str):
            continue
        text = re.sub(r"\s+", " ", re.sub(r"[_&](?=\w)", "", text)).strip()
        letters = [c for c in text if c.isalpha()]
        cyrillic = [c for c in letters if "\u0400" <= c <= "\u04ff"]
        if "%" in text or len(cyrillic) < 2 or len(cyrillic) * 10 < len(letters) * 8:
            continue
        try:
            text.encode("cp1251")
        except UnicodeEncodeError:
            continue
        found.append(text)
    return found


def spread(items, count):
    step = max(1, len(items) // count)
    return items[step // 2::step][:count]


def texts(language, domain):
    found = messages(language, domain)
    long = [t for t in found if len(t) >= 50]
    prose = ["\n".join(long[i:i + 3]) for i in spread(list(range(max(0, len(long) - 3))), PER_CATALOG)]
    short = spread([t for t in found if 2 <= len(t) <= 40], PER_CATALOG)
    return [("prose", t) for t in prose] + [("short", t) for t in short]


def forms(language):
    single = {"koi8r": "koi8_r", "cp866": "cp866", "iso8859-5": "iso8859_5", "maccyrillic": "mac_cyrillic"}
    if language == "uk":
        single["koi8u"] = "koi8_u"
    made = {name: (lambda t, c=codec: t.encode(c)) for name, codec in single.items()}
    made["utf8-twice"] = lambda t: t.encode("utf-8").decode("cp1251").encode("utf-8")
    made["utf8-file-koi8r"] = lambda t: t.encode("koi8_r").decode("cp1251").encode("utf-8")
    made["clean-cp1251"] = lambda t: t.encode("cp1251")
    made["clean-utf8"] = lambda t: t.encode("utf-8")
    return made


def judged(cli, work, data):
    path = work / "in.txt"
    path.write_bytes(data)
    run = subprocess.run([cli, "--table", "best", "--to", "utf8", str(path)], capture_output=True, timeout=60)
    said = run.stderr.decode("utf-8", "replace")
    word = next((w for w in WORDS if f"({w})" in said), "unsure")
    return run.stdout.decode("utf-8", "replace"), word


def main():
    cli = sys.argv[1]
    work = pathlib.Path(sys.argv[2] if len(sys.argv) > 2 else tempfile.mkdtemp())
    work.mkdir(parents=True, exist_ok=True)
    right = Counter()
    total = Counter()
    by_word = defaultdict(Counter)
    wrong_certain = []
    for language, domains in CATALOGS.items():
        for domain in domains:
            for kind, text in texts(language, domain):
                for form, make in forms(language).items():
                    try:
                        data = make(text)
                    except UnicodeError:
                        continue
                    if not form.startswith("clean") and data == text.encode("cp1251"):
                        continue  # the code page leaves this text as Windows-1251 has it
                    made, word = judged(cli, work, data)
                    ok = made == text
                    key = (language, kind, "clean" if form.startswith("clean") else "broken")
                    total[key] += 1
                    right[key] += ok
                    by_word[word]["all"] += 1
                    by_word[word]["right"] += ok
                    if form.startswith("clean") and not ok:
                        print(f"clean text changed ({language} {domain} {form}, {word}): {text[:70]!r} -> {made[:70]!r}")
                    if word == "almost certain" and not ok:
                        wrong_certain.append((language, domain, form, text[:60], made[:60]))
                        (work / f"wrong-certain-{len(wrong_certain)}.txt").write_bytes(data)
    for key in sorted(total):
        print(f"{' '.join(key)}: {right[key]}/{total[key]}")
    for word in WORDS:
        print(f"{word}: {by_word[word]['right']}/{by_word[word]['all']} right")
    for case in wrong_certain:
        print("wrong but almost certain:", *case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
