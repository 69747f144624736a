#!/usr/bin/env python3
"""Writes the shared library's Debian symbols file: every exported operation
with the GameLib version that added it, the \\since of its contract in the
operation list. A game built against the library then depends on a
libgamelib1 at least as new as the newest operation it calls.

  debian_symbols.py OPERATION_LIST LIBRARY SONAME PACKAGE DEV_PACKAGE OUTPUT

Fails, naming the operation, when a contract has no \\since or an operation
is not exported (or something else is)."""
import re
import subprocess
import sys

OPERATION = re.compile(r'^GAMELIB_[A-Z]+\(\s*[^,]+,\s*([A-Za-z0-9_]+),')
SINCE = re.compile(r'^///\s*\\since\s+([0-9][0-9A-Za-z.+~]*)\s*$')


def versions_of_operations(path):
    """Each operation's name and the \\since of the comment block above it."""
    versions, since = {}, None
    with open(path, encoding='utf-8') as lines:
        for line in lines:
            line = line.strip()
            found = SINCE.match(line)
            operation = OPERATION.match(line)
            if found:
                since = found.group(1)
            elif operation:
                if since is None:
                    sys.exit(f'{path}: {operation.group(1)}: its contract has no "\\since VERSION" line')
                versions[operation.group(1)] = since
                since = None
            elif not line:
                since = None  # a block's since line is its own
    return versions


def exported_symbols(library):
    """Each exported function's demangled name before its parameters, and its
    mangled name."""
    listing = subprocess.run(['nm', '-D', '--defined-only', library], check=True,
                             capture_output=True, text=True).stdout
    mangled = [fields[2] for fields in (line.split() for line in listing.splitlines()) if len(fields) == 3]
    demangled = subprocess.run(['c++filt'], input='\n'.join(mangled), check=True,
                               capture_output=True, text=True).stdout.splitlines()
    return {plain.split('(')[0]: symbol for symbol, plain in zip(mangled, demangled)}


def main():
    operation_list, library, soname, package, dev_package, output = sys.argv[1:]
    versions = versions_of_operations(operation_list)
    symbols = exported_symbols(library)
    if set(versions) != set(symbols):
        missing = sorted(set(versions) - set(symbols))
        extra = sorted(set(symbols) - set(versions))
        sys.exit(f'{library}: exports are not the operations (not exported: {missing}; not operations: {extra})')
    lines = [f'{soname} {package} #MINVER#', f'* Build-Depends-Package: {dev_package}']
    lines += sorted(f' {symbols[name]}@Base {version}' for name, version in versions.items())
    with open(output, 'w', encoding='utf-8') as out:
        out.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
