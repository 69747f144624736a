#!/usr/bin/env python3
"""Lays the fonts of game/web/fonts.txt out under DEST as they are
installed (DEST/usr/share/fonts/...), subsetting those marked "subset" to the
characters the page can show (see fonts.txt) with fontTools' subsetter.

Usage: web_fonts.py REPO_ROOT DEST"""
import glob
import os
import shutil
import subprocess
import sys


def shown_characters(root):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    # Shift-JIS lead bytes 0x81-0x84: JIS X 0208 rows 1-8, everything but kanji.
    for lead in range(0x81, 0x85):
        for trail in range(0x40, 0xFD):
            try:
                chars.add(bytes([lead, trail]).decode("cp932"))
            except UnicodeDecodeError:
                pass
    chars.update(bytes([b]).decode("cp932") for b in range(0xA1, 0xE0))
    for path in glob.glob(os.path.join(root, "game", "*.*")):
        with open(path, encoding="utf-8") as f:
            chars.update(c for c in f.read() if ord(c) >= 0x80)
    return "".join(sorted(chars))


def main(root, dest):
    with open(os.path.join(root, "game", "web", "fonts.txt"), encoding="utf-8") as f:
        entries = [line.split() for line in f if line.strip() and not line.startswith("#")]
    text_file = os.path.join(dest, "shown.txt")
    os.makedirs(dest, exist_ok=True)
    with open(text_file, "w", encoding="utf-8") as f:
        f.write(shown_characters(root))
    for source, *flags in entries:
        if not os.path.isfile(source):
            sys.exit("web: font %s is not installed" % source)
        target = dest + source
        os.makedirs(os.path.dirname(target), exist_ok=True)
        if "subset" in flags:
            subprocess.run(["pyftsubset", source, "--text-file=" + text_file, "--output-file=" + target,
                            "--layout-features=*", "--notdef-outline", "--name-IDs=*",
                            "--name-languages=*", "--glyph-names", "--legacy-kern"], check=True)
        else:
            shutil.copyfile(source, target)
    os.remove(text_file)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
