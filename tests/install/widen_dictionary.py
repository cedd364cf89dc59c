#!/usr/bin/env python3
"""Makes a 7z archive ask for an LZMA2 dictionary of 4 GiB, more than any
installer process can have: widen_dictionary.py ARCHIVE. The archive must be
packed with one LZMA2 coder and an unpacked header (7-Zip's -mhc=off); the
header's checksums are made right again, so only the size tells."""
import struct
import sys
import zlib

path = sys.argv[1]
data = bytearray(open(path, "rb").read())
offset, size = struct.unpack_from("<QQ", data, 12)
start = 32 + offset
header = data[start:start + size]
# Coder flags 0x21 (one id byte, with properties), id 0x21 (LZMA2), one
# property byte: the dictionary's size code; 40 is the largest.
at = header.find(b"\x21\x21\x01")
if at < 0 or header.find(b"\x21\x21\x01", at + 1) >= 0:
    sys.exit(f"{path}: not one LZMA2 coder in an unpacked header")
header[at + 3] = 40
data[start:start + size] = header
struct.pack_into("<I", data, 28, zlib.crc32(header))
struct.pack_into("<I", data, 8, zlib.crc32(data[12:32]))
open(path, "wb").write(data)
