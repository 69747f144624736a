#!/usr/bin/env python3
"""Copies the sources the browser build compiles, with every non-ASCII
character written as octal escapes of its Shift-JIS (Windows code page 932)
bytes. The Linux build has GCC store narrow literals as Shift-JIS; Emscripten's
clang cannot convert, so it gets the bytes spelled out. Octal escapes take at
most three digits, so a following character never joins one (as it would a
hex escape), and a trail byte 0x5C never reads as a backslash.

Usage: web_sjis.py SOURCE_ROOT DEST_ROOT
Files are written only when their contents change, so rebuilds stay
incremental; copies whose source is gone are deleted."""
import os
import sys

FOLDERS = ("game", "gamelib", "platform", "tools", "launcher")
SOURCES = (".cpp", ".h", ".cc", ".hpp")


def escaped(text):
    out = []
    for ch in text:
        if ord(ch) < 0x80:
            out.append(ch)
            continue
        try:
            out.append("".join("\\%03o" % b for b in ch.encode("cp932")))
        except UnicodeEncodeError:
            out.append(ch)  # not Shift-JIS: only comments have such
    return "".join(out)


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main(src, dest):
    files = ["CMakeLists.txt"]
    for folder in FOLDERS:
        for dirpath, _, names in os.walk(os.path.join(src, folder)):
            files += [os.path.relpath(os.path.join(dirpath, n), src) for n in names]
    for rel in files:
        with open(os.path.join(src, rel), "rb") as f:
            data = f.read()
        if rel.endswith(SOURCES) and not data.isascii():
            data = escaped(data.decode("utf-8")).encode("utf-8")
        write_if_changed(os.path.join(dest, rel), data)
    remove_stale(dest, set(files))


def remove_stale(dest, kept):
    """Deletes the copies under DEST's folders that are not in KEPT, and
    the folders left empty."""
    for folder in FOLDERS:
        for dirpath, _, names in os.walk(os.path.join(dest, folder), topdown=False):
            for name in names:
                path = os.path.join(dirpath, name)
                if os.path.relpath(path, dest) not in kept:
                    os.remove(path)
            if not os.listdir(dirpath):
                os.rmdir(dirpath)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
