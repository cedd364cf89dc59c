#!/usr/bin/python3
"""Packs every file of the given folders into one flat zip, reproducibly.

Usage: pack_flat_zip.py ARCHIVE FOLDER...

Entries are sorted by name and carry a fixed time and fixed attributes, so
the same inputs give the same bytes. PNGs are stored (they are compressed
already), everything else is deflated. A name found in two folders is an
error: the archive has no folders to tell them apart.
"""
import os
import sys
import zipfile

FIXED_TIME = (2020, 1, 1, 0, 0, 0)


def main(argv):
    if len(argv) < 3:
        sys.stderr.write("usage: pack_flat_zip.py ARCHIVE FOLDER...\n")
        return 2
    archive, folders = argv[1], argv[2:]
    files = {}
    for folder in folders:
        for name in os.listdir(folder):
            path = os.path.join(folder, name)
            if not os.path.isfile(path):
                continue
            if name in files:
                sys.stderr.write(f"{name} is in both {os.path.dirname(files[name])} and {folder}\n")
                return 1
            files[name] = path
    os.makedirs(os.path.dirname(os.path.abspath(archive)), exist_ok=True)
    partial = archive + ".part"
    with zipfile.ZipFile(partial, "w") as zf:
        for name in sorted(files):
            info = zipfile.ZipInfo(name, FIXED_TIME)
            info.create_system = 0
            info.external_attr = 0x20  # FILE_ATTRIBUTE_ARCHIVE
            info.compress_type = zipfile.ZIP_STORED if name.endswith(".png") else zipfile.ZIP_DEFLATED
            with open(files[name], "rb") as f:
                zf.writestr(info, f.read(), compresslevel=9)
    os.replace(partial, archive)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
