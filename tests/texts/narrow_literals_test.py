#!/usr/bin/env python3
"""No narrow string or character literal in the system's code holds a
non-ASCII character: such a text belongs in a text table, since a compiler
would store its UTF-8 bytes where the system expects Shift-JIS.

Usage: narrow_literals_test.py SOURCE_ROOT"""
import os
import re
import sys

FOLDERS = ("game", "gamelib", "launcher", "platform", "tools")
SOURCES = (".cpp", ".h", ".cc", ".hpp")
# Comments, then literals with their prefix; raw strings are rare enough here
# to be read as plain ones.
TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|(u8|[uUL])?R?("(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\')', re.S)


def offences(path):
    with open(path, encoding="utf-8") as f:
        code = f.read()
    for match in TOKEN.finditer(code):
        literal = match.group(2)
        if literal and match.group(1) is None and not literal.isascii():
            yield code.count("\n", 0, match.start()) + 1, literal


def main(root):
    found = []
    for folder in FOLDERS:
        for dirpath, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(n for n in names if n.endswith(SOURCES)):
                path = os.path.join(dirpath, name)
                found += ["%s:%d: %s" % (os.path.relpath(path, root), line, literal)
                          for line, literal in offences(path)]
    for line in found:
        print("non-ASCII narrow literal (put it in a text table): " + line)
    return 1 if found else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
