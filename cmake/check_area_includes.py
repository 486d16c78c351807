#!/usr/bin/env python3
"""Fails when an area includes a header of an area it does not depend on.

The build writes a manifest with one line per area and per test executable:
    area|<name>|<folders, comma-separated>|<dependencies, comma-separated>
    test|<name>|<folders, searched recursively>|<dependencies>
An area may include its own headers and those of every area it reaches
through its dependencies; a test those of the areas it links. Headers are
found the way the compiler finds a quoted include: beside the including file,
then under app/ (and tests/ for tests). A header belongs to the area that owns
its folder, or failing that the nearest folder above it (generated headers sit
in a folder of their own); headers outside app/ are not checked.

    check_area_includes.py <manifest> <source root> [--extra-test name:folder:deps]
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = ('.h', '.cpp')


def read_manifest(path, extra):
    areas, tests = {}, {}
    lines = [l.rstrip('\n') for l in open(path, encoding='utf-8') if l.strip()]
    lines += ['test|' + e.replace(':', '|') for e in extra]
    for line in lines:
        kind, name, dirs, deps = line.split('|')
        entry = ([d for d in dirs.split(',') if d], [d for d in deps.split(',') if d])
        (areas if kind == 'area' else tests)[name] = entry
    return areas, tests


def closure(name, areas):
    seen, todo = set(), [name]
    while todo:
        n = todo.pop()
        if n in seen or n not in areas:
            continue
        seen.add(n)
        todo.extend(areas[n][1])
    return seen


def owner_of(header_dir, folder_owner):
    d = header_dir
    while d not in ('', 'app'):
        if d in folder_owner:
            return folder_owner[d]
        d = os.path.dirname(d)
    return folder_owner.get(d) if d == header_dir else None


def resolve(root, including_file, include, search_dirs):
    for base in [os.path.dirname(including_file)] + search_dirs:
        candidate = os.path.normpath(os.path.join(base, include))
        if os.path.exists(os.path.join(root, candidate)):
            return candidate
    # A generated header (l10n/generated/...) exists only in the build tree,
    # in a folder of an area's own.
    first = include.split('/')[0]
    if '/' in include and os.path.isdir(os.path.join(root, 'app', first)):
        return os.path.normpath(os.path.join('app', include))
    return None


def files_of(root, folders, recursive):
    for folder in folders:
        top = os.path.join(root, folder)
        if not os.path.isdir(top):
            continue
        for current, subdirs, names in os.walk(top):
            for n in sorted(names):
                if n.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(current, n), root)
            if not recursive:
                break


def check(root, name, files, allowed, folder_owner, search_dirs):
    faults = []
    for f in files:
        with open(os.path.join(root, f), encoding='utf-8', errors='replace') as text:
            for number, line in enumerate(text, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                header = resolve(root, f, m.group(1), search_dirs)
                if header is None or not header.startswith('app' + os.sep):
                    continue
                area = owner_of(os.path.dirname(header), folder_owner)
                if area is not None and area not in allowed:
                    faults.append(f'{f}:{number}: {name} includes {m.group(1)} of area {area}, '
                                  f'which {name} does not depend on')
    return faults


def main(argv):
    extra = []
    args = []
    i = 0
    while i < len(argv):
        if argv[i] == '--extra-test':
            extra.append(argv[i + 1])
            i += 2
        else:
            args.append(argv[i])
            i += 1
    manifest, root = args
    areas, tests = read_manifest(manifest, extra)
    folder_owner = {d: name for name, (dirs, _) in areas.items() for d in dirs}
    faults = []
    for name, (dirs, _) in sorted(areas.items()):
        faults += check(root, name, files_of(root, dirs, False), closure(name, areas), folder_owner, ['app'])
    for name, (dirs, deps) in sorted(tests.items()):
        allowed = set().union(*(closure(d, areas) for d in deps)) if deps else set()
        faults += check(root, name, files_of(root, dirs, True), allowed, folder_owner, ['app', 'tests'])
    for fault in faults:
        print(fault)
    if faults:
        print(f'{len(faults)} include(s) cross areas against their dependencies')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
