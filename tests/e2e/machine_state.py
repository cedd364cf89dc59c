#!/usr/bin/env python3
"""Prints the state of folder trees, one line per file, folder and link:
path, kind, size, modification time (of files), permissions, Windows attributes (as
Wine keeps them) and a content hash. Two runs that print the same lines saw
the same files, byte for byte, with the same times and attributes."""
import hashlib
import os
import sys


def attributes(path):
    try:
        return os.getxattr(path, "user.DOSATTRIB", follow_symlinks=False).hex()
    except OSError:
        return "-"


def describe(root, path):
    info = os.lstat(path)
    relative = os.path.relpath(path, root)
    if os.path.islink(path):
        kind, digest = "link", os.readlink(path)
    elif os.path.isdir(path):
        kind, digest = "dir", "-"
    else:
        kind = "file"
        with open(path, "rb") as handle:
            digest = hashlib.md5(handle.read()).hexdigest()
    size = info.st_size if kind == "file" else 0
    # A folder's time moves with every name added or taken away inside it,
    # as on Windows; what it holds is what counts.
    time = info.st_mtime_ns if kind == "file" else "-"
    return (f"{root}/{relative}\t{kind}\t{size}\t{time}\t"
            f"{info.st_mode & 0o7777:o}\t{attributes(path)}\t{digest}")


def main():
    for root in sys.argv[1:]:
        if not os.path.lexists(root):
            print(f"{root}\tabsent")
            continue
        lines = [describe(root, root)]
        for folder, folders, files in os.walk(root):
            for name in folders + files:
                lines.append(describe(root, os.path.join(folder, name)))
        print("\n".join(sorted(lines)))


main()
