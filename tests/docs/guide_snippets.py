#!/usr/bin/env python3
"""Compiles every C++ snippet of a Markdown guide against the public header.

    guide_snippets.py GUIDE INCLUDE_DIR [COMPILER]

A snippet with a main() or an #include is compiled as a file of its own; any
other is a piece of a function body and is compiled inside one. Each snippet
gets <gamelib/gamelib.h>. Prints the compiler's complaint and the snippet for
each one that does not compile, and exits 1 if any did not.
"""
import os
import re
import subprocess
import sys
import tempfile


def snippets(markdown):
    for m in re.finditer(r"^```cpp\n(.*?)^```", markdown, re.S | re.M):
        line = markdown.count("\n", 0, m.start()) + 1
        yield line, m.group(1)


def as_source(code):
    if "#include" in code or re.search(r"\bmain\s*\(", code):
        return "#include <gamelib/gamelib.h>\n" + code
    return "#include <gamelib/gamelib.h>\nint Snippet() {\n" + code + "\nreturn 0;\n}\n"


def main():
    guide, include_dir = sys.argv[1], sys.argv[2]
    compiler = sys.argv[3] if len(sys.argv) > 3 else "c++"
    failed = 0
    count = 0
    with tempfile.TemporaryDirectory() as tmp:
        for line, code in snippets(open(guide, encoding="utf-8").read()):
            count += 1
            path = os.path.join(tmp, f"snippet_{line}.cpp")
            with open(path, "w", encoding="utf-8") as f:
                f.write(as_source(code))
            result = subprocess.run(
                [compiler, "-std=c++20", "-fsyntax-only", "-Wall", "-Werror", "-Wno-unused-variable",
                 "-Wno-unused-function", "-I", include_dir, path],
                capture_output=True, text=True)
            if result.returncode != 0:
                failed += 1
                print(f"{guide}:{line}: the snippet does not compile:\n{result.stderr}\n{code}")
    if count == 0:
        print(f"{guide}: no C++ snippets found")
        return 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
