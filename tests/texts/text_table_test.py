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
    ("one language only", 'namespace t\n[ja]\nkA "あ"\n', "has [ja] and [en], not [ja]"),
    ("another language", 'namespace t\n[ja]\nkA "あ"\n[fr]\nkA "a"\n', "not [ja], [fr]"),
    # An English text must take the Japanese one's printf arguments, in order.
    ("arguments swapped", 'namespace t\n[ja]\nkA "%s：%d"\n[en]\nkA "%d: %s"\n',
     "kA takes (s, d) in [ja] but (d, s) in [en]"),
    ("an argument left out", 'namespace t\n[ja]\nkA "%s を %s に"\n[en]\nkA "%s"\n',
     "kA takes (s, s) in [ja] but (s) in [en]"),
    ("a wider integer", 'namespace t\n[ja]\nkA "%d 個"\n[en]\nkA "%ld of them"\n',
     "kA takes (d) in [ja] but (ld) in [en]"),
    ("a star width", 'namespace t\n[ja]\nkA "%s"\n[en]\nkA "%*s"\n', "kA takes (s) in [ja] but (int, s) in [en]"),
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

    def test_a_good_table_gives_its_escapes_in_both_encodings(self):
        # Width and precision may differ between the languages; the arguments may not.
        code, listing = generated('# c\nnamespace a::b\n\n[ja]\nkA "ソ1%.2f％%5s\\n"\n[en]\nkA "x %lf%% %s"\n')
        self.assertIn('namespace a::b::ja {\n// "ソ1%.2f％%5s\\n"\n'
                      'inline constexpr char kA[] = "\\203\\1341%.2f\\201\\223%5s\\n";', code)
        self.assertIn('namespace a::b::ja::utf8 {\n'
                      'inline constexpr char kA[] = "\\343\\202\\2751%.2f\\357\\274\\205%5s\\n";', code)
        self.assertIn('inline constexpr char kA[] = "x %lf%% %s";', code)
        self.assertIn("namespace a::b {\n// Each text by language (ja, en) and encoding (Shift-JIS, UTF-8).\n"
                      "inline constexpr const char* kA[2][2] = {{ja::kA, ja::utf8::kA}, {en::kA, en::utf8::kA}};",
                      code)
        self.assertEqual(listing, "TABLE_TEXT(a::b::ja::kA)\nTABLE_TEXT(a::b::ja::utf8::kA)\n"
                         "TABLE_TEXT(a::b::en::kA)\nTABLE_TEXT(a::b::en::utf8::kA)\n")

    def test_a_table_without_languages_has_no_forms(self):
        code, _ = generated('namespace n\nkA "明"\n')
        self.assertIn('namespace n {\n// "明"\ninline constexpr char kA[] = "\\226\\276";', code)
        self.assertIn('namespace n::utf8 {\ninline constexpr char kA[] = "\\346\\230\\216";', code)
        self.assertNotIn("[2][2]", code)


def generated(table):
    """The header and the list the generator writes for a good table."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "t.texts")
        with open(path, "w", encoding="utf-8") as f:
            f.write(table)
        out = [os.path.join(folder, name) for name in ("t.h", "t.list")]
        subprocess.run([sys.executable, GENERATOR, path] + out, check=True)
        contents = []
        for name in out:
            with open(name, encoding="utf-8") as f:
                contents.append(f.read())
        return contents

if __name__ == "__main__":
    GENERATOR = sys.argv.pop(1)
    unittest.main()
