#!/usr/bin/env python3
"""check_text_keys.py SOURCE_DIR LANG_FILE...: every LoadText(L"key") and
GetLangString(L"section", L"key", ...) with literal arguments in the sources
names a key that each language file holds (names compare without case, as
the profile functions do). Exits 1 and lists what is missing."""
import pathlib
import re
import sys

LOAD_TEXT = re.compile(r'\bLoadText\(\s*L"((?:[^"\\]|\\.)*)"\s*\)')
LANG_STRING = re.compile(r'\bGetLangString\(\s*L"((?:[^"\\]|\\.)*)"\s*,\s*L"((?:[^"\\]|\\.)*)"')


def looked_up(source_dir):
    keys = set()
    for path in sorted(pathlib.Path(source_dir).rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        text = path.read_text(encoding="utf-8")
        keys.update(("strings", key.lower(), path.name) for key in LOAD_TEXT.findall(text))
        keys.update((section.lower(), key.lower(), path.name) for section, key in LANG_STRING.findall(text))
    return keys


def held(lang_file):
    keys, section = set(), None
    for line in open(lang_file, encoding="utf-8"):
        line = line.strip()
        if not line or line.startswith(";"):
            continue
        if line.startswith("[") and line.endswith("]"):
            section = line[1:-1].strip().lower()
        elif "=" in line and section is not None:
            keys.add((section, line.split("=", 1)[0].strip().lower()))
    return keys


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    wanted = looked_up(sys.argv[1])
    if not wanted:
        sys.exit("no text lookups found in " + sys.argv[1])
    missing = []
    for lang_file in sys.argv[2:]:
        have = held(lang_file)
        missing += [f"{lang_file}: [{s}] {k} (looked up in {where})" for s, k, where in sorted(wanted)
                    if (s, k) not in have]
    print(f"{len(wanted)} lookups checked")
    if missing:
        print("\n".join(missing))
        sys.exit(1)


main()
