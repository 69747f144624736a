#!/usr/bin/env python3
"""Checks the bytes every build stored for the text tables' texts.

Each PROGRAM (a build's text_dump) prints its texts as `name hexbytes`. Each
must hold exactly the tables' texts, and each text must be the bytes the C
library's iconv gives for the table's UTF-8 in Windows Shift-JIS (CP932), the
same bytes as in IBM943 (the conversion the texts were once compiled with);
the UTF-8 form of each (`SCOPE::utf8::kName`) must be the table's own bytes.
With several programs, they must also agree with each other byte for byte.

Usage: check_texts.py TABLE... -- PROGRAM...
Exits 1 and names every text that differs."""
import ast
import re
import subprocess
import sys

LANGUAGE = re.compile(r"\[([a-z]{2,3})\]$")
TEXT = re.compile(r'(k\w+)\s+(".*")$')
ENCODINGS = ("CP932", "IBM943")
SEPARATOR = "\n--8<--\n"  # ASCII, so it converts to itself in either encoding


def table_texts(path):
    """The table's texts by qualified name, read apart from the generator."""
    texts = {}
    namespace = scope = None
    with open(path, encoding="utf-8") as f:
        for line in (raw.strip() for raw in f):
            if not line or line.startswith("#"):
                continue
            if namespace is None:
                namespace = scope = line.split()[1]
            elif LANGUAGE.match(line):
                scope = namespace + "::" + LANGUAGE.match(line).group(1)
            else:
                name, literal = TEXT.match(line).groups()
                texts[scope + "::" + name] = ast.literal_eval(literal)
    return texts


def converted(texts, encoding):
    """Each text in ENCODING, converted by one run of iconv."""
    joined = SEPARATOR.join(texts).encode("utf-8")
    out = subprocess.run(["iconv", "-f", "UTF-8", "-t", encoding], input=joined,
                         stdout=subprocess.PIPE, check=True).stdout
    parts = out.split(SEPARATOR.encode("ascii"))
    if len(parts) != len(texts):
        sys.exit("check_texts: a text holds the separator %r" % SEPARATOR)
    return parts


def dumped(program):
    result = {}
    lines = subprocess.run([program], stdout=subprocess.PIPE, check=True, text=True).stdout.splitlines()
    for line in lines:
        name, _, hexbytes = line.partition(" ")
        result[name] = bytes.fromhex(hexbytes)
    return result


def utf8_name(name):
    scope, _, text = name.rpartition("::")
    return scope + "::utf8::" + text


def main(tables, programs):
    texts = {}
    for table in tables:
        texts.update(table_texts(table))
    names = sorted(texts)
    expected = {}
    failures = []
    conversions = [converted([texts[n] for n in names], e) for e in ENCODINGS]
    for i, name in enumerate(names):
        expected[name] = conversions[0][i]
        expected[utf8_name(name)] = texts[name].encode("utf-8")
        for encoding, conversion in zip(ENCODINGS[1:], conversions[1:]):
            if conversion[i] != expected[name]:
                failures.append("%s: %s %s, %s %s" % (name, ENCODINGS[0], expected[name].hex(),
                                                      encoding, conversion[i].hex()))
    names = sorted(expected)
    dumps = [(program, dumped(program)) for program in programs]
    for program, dump in dumps:
        for name in sorted(set(dump) ^ set(expected)):
            failures.append("%s: %s in %s only" % (name, "the build" if name in dump else "the tables", program))
        for name in names:
            if name in dump and dump[name] != expected[name]:
                failures.append("%s: tables %s, %s %s" % (name, expected[name].hex(), program, dump[name].hex()))
    for (first, a), (other, b) in zip(dumps, dumps[1:]):
        for name in sorted(set(a) & set(b)):
            if a[name] != b[name]:
                failures.append("%s: %s %s, %s %s" % (name, first, a[name].hex(), other, b[name].hex()))
    for failure in failures:
        print("check_texts: " + failure)
    print("check_texts: %d texts of %d tables in two encodings, %d builds: %s" % (
        len(texts), len(tables), len(programs), "DIFFER" if failures else "same bytes"))
    return 1 if failures else 0


if __name__ == "__main__":
    args = sys.argv[1:]
    if "--" not in args or not args[args.index("--") + 1:]:
        sys.exit(__doc__)
    split = args.index("--")
    sys.exit(main(args[:split], args[split + 1:]))
