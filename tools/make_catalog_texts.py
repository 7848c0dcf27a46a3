#!/usr/bin/python3
"""Writes tests/data/guess/catalogs-ru.txt and catalogs-uk.txt: Russian and Ukrainian texts taken
from the message catalogs that Debian packages install (/usr/share/locale/LANG/LC_MESSAGES/*.mo).

    tools/make_catalog_texts.py          write them
    tools/make_catalog_texts.py --check  exit 1 when a committed file differs from what this makes

Each text is a few messages of one catalog, one a line, taken at places spread evenly over the
catalog's messages in the order of their English originals, so the choice does not depend on how
the catalog was built. The messages keep their own format marks (%s, %d). The texts belong to the
packages' translators and carry each package's licence (the GNU GPL for all of those named here); the
package versions they were taken from are written at the top of each file.
"""

import argparse
import gettext
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DATA = ROOT / "tests" / "data" / "guess"
LOCALE = pathlib.Path("/usr/share/locale")

# Catalog, and the Debian package that installs it.
CATALOGS = [("coreutils", "coreutils"), ("apt", "apt"), ("bash", "bash"), ("grep", "grep"),
            ("findutils", "findutils"), ("diffutils", "diffutils"), ("tar", "tar"), ("sed", "sed"),
            ("gnupg2", "gpgconf"), ("Linux-PAM", "libpam-modules"), ("adduser", "adduser"),
            ("wget", "wget"), ("dpkg", "dpkg"), ("git", "git-man")]
TEXTS_PER_CATALOG = 3
MESSAGES_PER_TEXT = 4
CYRILLIC = re.compile("[а-яА-ЯёЁіїєґІЇЄҐ]")


def package_version(package):
    try:
        return subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], capture_output=True, text=True,
                              check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


def messages(language, catalog):
    path = LOCALE / language / "LC_MESSAGES" / f"{catalog}.mo"
    if not path.is_file():
        return []
    with path.open("rb") as stream:
        translations = gettext.GNUTranslations(stream)
    found = []
    for original, translated in sorted(translations._catalog.items(), key=lambda item: str(item[0])):
        if not isinstance(original, str) or not original or not isinstance(translated, str):
            continue
        line = " ".join(translated.split())
        if 20 <= len(line) <= 160 and len(CYRILLIC.findall(line)) * 2 >= len(line) // 2:
            found.append(line)
    return found


def texts(language):
    made, versions = [], []
    for catalog, package in CATALOGS:
        lines = messages(language, catalog)
        if len(lines) < TEXTS_PER_CATALOG * MESSAGES_PER_TEXT:
            continue
        versions.append(f"{package} {package_version(package)}")
        step = len(lines) // TEXTS_PER_CATALOG
        for k in range(TEXTS_PER_CATALOG):
            chosen = lines[k * step:k * step + MESSAGES_PER_TEXT]
            made.append(f"=== catalog: {catalog} {k + 1}\n" + "\n".join(chosen) + "\n")
    return "# From the message catalogs of: " + ", ".join(versions) + "\n" + "".join(made)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    arguments = parser.parse_args()
    files = {f"catalogs-{language}.txt": texts(language) for language in ("ru", "uk")}
    if arguments.check:
        stale = [name for name, text in files.items() if (DATA / name).read_text(encoding="utf-8") != text]
        for name in stale:
            print(f"tests/data/guess/{name} differs from what the script makes", file=sys.stderr)
        return 1 if stale else 0
    for name, text in files.items():
        (DATA / name).write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
