#!/usr/bin/env python3
"""The operation tables of cheatsheet.md, made from the public operation list.

    cheatsheet.py LIST            prints the tables
    cheatsheet.py LIST SHEET      exits 1 (naming the rows) when a row of the
                                  tables is missing from SHEET, so that the
                                  cheat sheet cannot fall behind the list
"""
import re
import sys


def operation_rows(list_text):
    """Yields (area heading or None, table row) in the list's order."""
    comment = []
    lines = list_text.split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("/// \\defgroup"):
            yield line.split(" ", 3)[3], None
            comment = []
        elif line.startswith("///"):
            comment.append(line[3:].strip())
        elif line.startswith("GAMELIB_"):
            decl = line
            while decl.count("(") != decl.count(")"):
                i += 1
                decl += " " + lines[i].strip()
            m = re.match(r"GAMELIB_\w+\(([^,]+), (\w+), (\(.*?\)), \(", decl)
            brief = re.search(r"\\brief (.*?)(?= \\\w|$)", " ".join(comment)).group(1)
            brief = brief.strip().split(". ")[0].rstrip(".") + "."
            yield None, f"| `{m.group(1)} {m.group(2)}{m.group(3)}` | {brief} |"
            comment = []
        elif not line:
            comment = []
        i += 1


def tables(list_text):
    out = []
    for heading, row in operation_rows(list_text):
        if heading:
            out += ["", "### " + heading, "", "| Operation | What it does |", "|---|---|"]
        else:
            out.append(row)
    return "\n".join(out).lstrip("\n") + "\n"


def main():
    list_text = open(sys.argv[1], encoding="utf-8").read()
    if len(sys.argv) == 2:
        sys.stdout.write(tables(list_text))
        return 0
    sheet = open(sys.argv[2], encoding="utf-8").read()
    missing = [row for _, row in operation_rows(list_text) if row and row not in sheet]
    for row in missing:
        print("not in the cheat sheet (run docs/cheatsheet.py to remake its tables):", row)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
