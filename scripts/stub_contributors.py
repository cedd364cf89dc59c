#!/usr/bin/env python3
"""Sums a GNU ld link map by where each kept input section came from.

Usage: stub_contributors.py MAP [COUNT]

Prints the bytes each library (and our own objects, as one group) put into
the image's loaded sections, largest first, then the COUNT largest single
objects. Debug and resource sections are left out: the first are stripped
from the shipped program, the second hold the payload, skin and bundles.
"""

import collections
import os
import re
import sys

# Output sections whose bytes are in the file and are code or data.
LOADED = {".text", ".data", ".rdata", ".pdata", ".xdata", ".eh_frame", ".tls", ".CRT", ".idata"}
INPUT = re.compile(r"^ (\S+)?\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$")
OUTPUT = re.compile(r"^(\.\S+)\s")
MEMBER = re.compile(r"^(.*?)\(([^()]*)\)$")


def origin(path):
    """(group, object) of an input file: a library member or a loose object."""
    member = MEMBER.match(path)
    if member:
        library, name = member.groups()
        return os.path.basename(library), f"{os.path.basename(library)}({name})"
    if "/CMakeFiles/" in path:
        return "our code", path.split("/CMakeFiles/", 1)[1]
    return os.path.basename(path), os.path.basename(path)


def contributions(lines):
    groups = collections.Counter()
    objects = collections.Counter()
    in_map = False
    section = None
    pending = False  # an input section's name stood alone on the line before
    for line in lines:
        line = line.rstrip("\n")
        if not in_map:
            in_map = line.startswith("Linker script and memory map")
            continue
        output = OUTPUT.match(line)
        if output:
            section = output.group(1)
            continue
        match = INPUT.match(line)
        if match and (match.group(1) or pending):
            pending = False
            if section not in LOADED:
                continue
            size = int(match.group(3), 16)
            if size == 0:
                continue
            group, name = origin(match.group(4).strip())
            groups[group] += size
            objects[name] += size
            continue
        pending = bool(re.match(r"^ \S+$", line))
    return groups, objects


def main():
    path = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    with open(path, encoding="utf-8", errors="replace") as map_file:
        groups, objects = contributions(map_file)
    total = sum(groups.values())
    print(f"code and data linked: {total / 1024:.0f} KiB")
    print("by library:")
    for group, size in groups.most_common():
        if size * 200 < total:
            break
        print(f"  {size / 1024:8.1f} KiB  {group}")
    print(f"largest {count} objects:")
    for name, size in objects.most_common(count):
        print(f"  {size / 1024:8.1f} KiB  {name}")


if __name__ == "__main__":
    main()
