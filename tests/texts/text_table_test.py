#!/usr/bin/env python3
"""The text table generator refuses a table it cannot turn into the texts
meant, naming the table's fault, and writes nothing then.

Usage: text_table_test.py PATH_TO_text_table.py"""
import os
import subprocess
import sys
import tempfile
import unittest

GENERATOR = None

CASES = [
    # (what, table, words the refusal must hold)
    ("no namespace", 'kA "あ"\n', "starts with `namespace NAME`"),
    ("empty table", "# nothing\n", "no namespace"),
    ("not a text line", 'namespace t\nkA = "あ"\n', "not `kName"),
    ("unquoted text", "namespace t\nkA あ\n", "not `kName"),
    ("no Shift-JIS code", 'namespace t\nkA "😀"\n', "no Shift-JIS code"),
    ("a name twice", 'namespace t\nkA "あ"\nkA "い"\n', "kA defined twice"),
    ("a language twice", 'namespace t\n[ja]\nkA "あ"\n[ja]\nkA "a"\n', "[ja] twice"),
    ("texts before a language", 'namespace t\nkA "あ"\n[en]\nkA "a"\n', "before the first [language]"),
    ("a language without a text", 'namespace t\n[ja]\nkA "あ"\nkB "い"\n[en]\nkA "a"\n', "differ in kB"),
]


class Refusals(unittest.TestCase):
    def test_each_fault_is_refused_and_named(self):
        for what, table, words in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "t.texts")
                with open(path, "w", encoding="utf-8") as f:
                    f.write(table)
                out = [os.path.join(folder, name) for name in ("t.h", "t.list")]
                run = subprocess.run([sys.executable, GENERATOR, path] + out,
                                     stderr=subprocess.PIPE, text=True)
                self.assertNotEqual(run.returncode, 0, what)
                self.assertIn(words, run.stderr)
                self.assertFalse(any(os.path.exists(o) for o in out), "%s: wrote %s" % (what, os.listdir(folder)))

    def test_a_good_table_gives_its_escapes(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "t.texts")
            with open(path, "w", encoding="utf-8") as f:
                f.write('# c\nnamespace a::b\n\n[ja]\nkA "ソ1\\n"\n[en]\nkA "x"\n')
            out = [os.path.join(folder, name) for name in ("t.h", "t.list")]
            subprocess.run([sys.executable, GENERATOR, path] + out, check=True)
            with open(out[0], encoding="utf-8") as f:
                code = f.read()
            self.assertIn('namespace a::b::ja {', code)
            self.assertIn('inline constexpr char kA[] = "\\203\\1341\\n";', code)
            self.assertIn('inline constexpr char kA[] = "x";', code)
            with open(out[1], encoding="utf-8") as f:
                self.assertEqual(f.read(), "ZUMBAT_TEXT(a::b::ja::kA)\nZUMBAT_TEXT(a::b::en::kA)\n")


if __name__ == "__main__":
    GENERATOR = sys.argv.pop(1)
    unittest.main()
