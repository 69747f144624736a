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


# What a program whose strings are UTF-8 may draw besides: Latin with accents
# and its combining marks, Greek, Cyrillic, punctuation, currency, letter-like
# signs, arrows, mathematical operators and U+FFFD, the mark of an invalid
# sequence.
UNICODE_BLOCKS = [(0x00A0, 0x024F), (0x0300, 0x036F), (0x0370, 0x03FF), (0x0400, 0x04FF),
                  (0x2000, 0x206F), (0x20A0, 0x20CF), (0x2100, 0x214F), (0x2190, 0x21FF),
                  (0x2200, 0x22FF), (0xFFFD, 0xFFFD)]


def cp932_characters(leads):
    """The characters of the Shift-JIS two-byte codes with these lead bytes."""
    chars = set()
    for lead in leads:
        for trail in range(0x40, 0xFD):
            try:
                chars.add(bytes([lead, trail]).decode("cp932"))
            except UnicodeDecodeError:
                pass
    return chars


def shown_characters(root):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    # Lead bytes 0x81-0x84: JIS X 0208 rows 1-8, everything but kanji; 0x88-0x98:
    # the first level of kanji, those in common use.
    chars.update(cp932_characters(range(0x81, 0x85)))
    chars.update(cp932_characters(range(0x88, 0x99)))
    chars.update(bytes([b]).decode("cp932") for b in range(0xA1, 0xE0))
    for first, last in UNICODE_BLOCKS:
        chars.update(chr(c) for c in range(first, last + 1))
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
            # Only what FreeType draws from: outlines with their hints, the
            # embedded bitmaps of a bitmap face, the metrics and the names; no
            # layout tables (the library lays text out itself) and no glyph names.
            subprocess.run(["pyftsubset", source, "--text-file=" + text_file, "--output-file=" + target,
                            "--drop-tables-=EBDT,EBLC", "--drop-tables+=GSUB,GPOS,GDEF,MATH,kern",
                            "--notdef-outline", "--name-IDs=*", "--name-languages=*"], check=True)
        else:
            shutil.copyfile(source, target)
    os.remove(text_file)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
