#!/usr/bin/env python3
"""Turns a text table into a C++ header defining each text as its Shift-JIS
bytes (Windows code page 932) and as its UTF-8 bytes, so that every compiler
stores the same bytes whatever its execution character set. The texts are
constexpr arrays: the compilers still check the format strings among them
against their arguments.

A table is UTF-8. Its first line that is not blank or a comment names the
namespace: `namespace gamelib::core_text`. Each text is one line, a name and a
C string literal: `kWindowClosing "ウインドウを閉じようとしています\\n"`. A line
`[ja]` starts the texts of one language; its code becomes a namespace nested
in the table's, and each language of a table defines the same names. '#'
starts a comment line.

The Shift-JIS bytes of a text are `SCOPE::kName`, its UTF-8 bytes
`SCOPE::utf8::kName`, where SCOPE is the table's namespace, or the language's
in a table with languages. A table with languages has Japanese ([ja]) and
English ([en]), and each text of it is also `NAMESPACE::kName`, its four
forms by language and encoding:
`const char* kName[2][2] = {{ja, ja::utf8}, {en, en::utf8}}`. The English
text of a name takes the same printf arguments as the Japanese, in the same
order (width and precision aside), so that either can be formatted with them.

ASCII characters, escape sequences included, are copied as they are; every
other character becomes octal escapes of its bytes. An octal escape takes at
most three digits, so a following digit never joins it (as it would a hex
escape), and a trail byte 0x5C never reads as a backslash.

Usage: text_table.py TABLE OUT_HEADER OUT_LIST
OUT_LIST receives one `TABLE_TEXT(qualified::name)` line per text and
encoding, for the programs that check every text. Files are written only when
their contents change, so that a rebuild after an unrelated edit compiles
nothing."""
import os
import re
import sys

NAMESPACE = re.compile(r"namespace\s+([A-Za-z_][\w:]*)$")
LANGUAGE = re.compile(r"\[([a-z]{2,3})\]$")
TEXT = re.compile(r'(k[A-Za-z0-9_]+)\s+("(?:[^"\\]|\\.)*")$')
# The languages of a table with languages, in the order of the four forms.
LANGUAGES = ("ja", "en")
# A printf conversion: flags, width, precision, length, conversion.
CONVERSION = re.compile(r"%(%|[-+ #0]*(\*|\d+)?(?:\.(\*|\d*))?(hh|h|ll|l|L|z|j|t)?([diouxXeEfFgGaAcspn]))")


class TableError(Exception):
    pass


def parse(path):
    """Returns the table's namespace and its languages: a list of
    (language or None, [(name, literal)])."""
    namespace = None
    languages = [(None, [])]
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            where = "%s:%d" % (path, number)
            if namespace is None:
                match = NAMESPACE.match(line)
                if not match:
                    raise TableError("%s: the table starts with `namespace NAME`" % where)
                namespace = match.group(1)
            elif LANGUAGE.match(line):
                if languages[-1][1] or languages[-1][0] is not None:
                    languages.append((LANGUAGE.match(line).group(1), []))
                else:
                    languages[-1] = (LANGUAGE.match(line).group(1), [])
            elif TEXT.match(line):
                languages[-1][1].append(TEXT.match(line).groups())
            else:
                raise TableError("%s: not `kName \"text\"`: %s" % (where, line))
    if namespace is None:
        raise TableError("%s: no namespace" % path)
    check(path, languages)
    return namespace, languages


def check(path, languages):
    if len(languages) > 1 and languages[0][0] is None:
        raise TableError("%s: texts before the first [language] line" % path)
    seen = set()
    for language, texts in languages:
        if language in seen:
            raise TableError("%s: [%s] twice" % (path, language))
        seen.add(language)
        names = [name for name, _ in texts]
        doubles = sorted({n for n in names if names.count(n) > 1})
        if doubles:
            raise TableError("%s: %s defined twice" % (path, ", ".join(doubles)))
        first = [name for name, _ in languages[0][1]]
        if sorted(names) != sorted(first):
            missing = sorted(set(first) ^ set(names))
            raise TableError("%s: [%s] and [%s] differ in %s" % (path, languages[0][0], language, ", ".join(missing)))
    if languages[0][0] is not None:
        if sorted(seen) != sorted(LANGUAGES):
            raise TableError("%s: a table with languages has [%s], not [%s]" % (
                path, "] and [".join(LANGUAGES), "], [".join(language for language, _ in languages)))
        check_arguments(path, languages)


def arguments(literal):
    """The printf arguments a text takes: one word per argument, the same for
    conversions that take the same type (%d and %5d, %f and %.2lf)."""
    words = []
    for match in CONVERSION.finditer(literal):
        if match.group(1) == "%":
            continue
        _, width, precision, length, conversion = match.groups()
        words += ["int"] * [width, precision].count("*")
        length = length or ""
        if conversion in "di":
            words.append(length + "d")
        elif conversion in "ouxX":
            words.append(length + "u")
        elif conversion in "eEfFgGaA":
            words.append("Lf" if length == "L" else "f")
        else:
            words.append(conversion)
    return words


def check_arguments(path, languages):
    texts = {language: dict(entries) for language, entries in languages}
    for name, literal in languages[0][1]:
        wanted = arguments(literal)
        for language, entries in texts.items():
            found = arguments(entries[name])
            if found != wanted:
                raise TableError("%s: %s takes (%s) in [%s] but (%s) in [%s]" % (
                    path, name, ", ".join(wanted), languages[0][0], ", ".join(found), language))


def ibm_extensions():
    """The characters of code page 932's IBM extension rows (lead bytes
    0xFA-0xFC) and their codes. Python's codec writes those that also sit in
    the NEC-selected rows (0xED, 0xEE) with the NEC code; Windows, like the C
    library's CP932 and IBM943, writes the IBM one."""
    codes = {}
    for lead in range(0xFA, 0xFD):
        for trail in range(0x40, 0xFD):
            try:
                codes.setdefault(bytes([lead, trail]).decode("cp932"), bytes([lead, trail]))
            except UnicodeDecodeError:
                pass
    return codes


IBM_EXTENSIONS = ibm_extensions()


def sjis(ch, where):
    try:
        code = ch.encode("cp932")
    except UnicodeEncodeError:
        raise TableError("%s: %r has no Shift-JIS code" % (where, ch))
    return IBM_EXTENSIONS.get(ch, code) if code[0] in (0xED, 0xEE) else code


def utf8(ch, where):
    return ch.encode("utf-8")


# Each encoding: the namespace its texts are in, below the scope, and the
# bytes of one character.
ENCODINGS = (("", sjis), ("utf8", utf8))


def escaped(literal, where, encode=sjis):
    return "".join(ch if ord(ch) < 0x80 else "".join("\\%03o" % b for b in encode(ch, where)) for ch in literal)


def scopes(namespace, languages):
    """Yields (scope, texts, encode) for each language and encoding."""
    for language, texts in languages:
        scope = namespace + "::" + language if language else namespace
        for inner, encode in ENCODINGS:
            yield (scope + "::" + inner if inner else scope), texts, encode


def forms(namespace, languages):
    """The four forms of each text of a table with languages."""
    if languages[0][0] is None:
        return []
    lines = ["namespace %s {" % namespace,
             "// Each text by language (%s) and encoding (Shift-JIS, UTF-8)." % ", ".join(LANGUAGES)]
    for name, _ in languages[0][1]:
        pairs = ["{%s::%s, %s::utf8::%s}" % (language, name, language, name) for language in LANGUAGES]
        lines.append("inline constexpr const char* %s[2][2] = {%s};" % (name, ", ".join(pairs)))
    return lines + ["}  // namespace %s" % namespace, ""]


def header(table, namespace, languages):
    lines = ["// Generated from %s: edit the table, not this file." % table, "#pragma once", ""]
    for scope, texts, encode in scopes(namespace, languages):
        lines.append("namespace %s {" % scope)
        for name, literal in texts:
            if encode is sjis:
                lines.append("// %s" % literal)
            lines.append("inline constexpr char %s[] = %s;" % (name, escaped(literal, "%s: %s" % (table, name), encode)))
        lines += ["}  // namespace %s" % scope, ""]
    return "\n".join(lines + forms(namespace, languages))


def listing(namespace, languages):
    return "".join("TABLE_TEXT(%s::%s)\n" % (scope, name)
                   for scope, texts, _ in scopes(namespace, languages) for name, _ in texts)


def write_if_changed(path, text):
    data = text.encode("utf-8")
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main(table, out_header, out_list):
    try:
        namespace, languages = parse(table)
        code = header(os.path.basename(table), namespace, languages)
    except TableError as error:
        sys.exit("text_table: %s" % error)
    write_if_changed(out_header, code)
    write_if_changed(out_list, listing(namespace, languages))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
