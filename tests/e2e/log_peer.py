#!/usr/bin/env python3
"""Stand-in for the log service in the end-to-end tests.

serve: listens on HOST:PORT and, for the N-th request, records what arrived
in OUT/request-N.json (method, target, version, headers in order, body) and
the report it decodes from the body in OUT/report-N.json (the exact bytes of
the JSON text) or the reason it could not in OUT/report-N.error. It answers
200, or with --silent never answers and keeps the connection open. OUT/ready
appears once it listens; a failed bind exits with 3.

decode: reads one body on standard input and writes the report text.

The decoding is this file's own: percent-decoding, Base64, triple DES by the
openssl command, and the padding check.
"""
import argparse
import base64
import json
import os
import re
import socket
import subprocess
import sys
import threading
import urllib.parse

BODY_FORM = re.compile(rb"(?:[A-Za-z0-9]|%[0-9A-F]{2})*")


def decode_body(body, key_hex):
    if not BODY_FORM.fullmatch(body):
        raise ValueError("body holds more than letters, digits and %XX")
    base64_text = urllib.parse.unquote_to_bytes(body.decode("ascii"))
    cipher = base64.b64decode(base64_text, validate=True)
    if not cipher or len(cipher) % 8:
        raise ValueError(f"{len(cipher)} encrypted bytes are no whole DES blocks")
    plain = subprocess.run(
        ["openssl", "enc", "-des-ede3", "-K", key_hex, "-nopad", "-d"],
        input=cipher, capture_output=True, check=True).stdout
    padding = plain[-1]
    if not 1 <= padding <= 8 or plain[-padding:] != bytes([padding]) * padding:
        raise ValueError(f"bad padding {plain[-8:].hex()}")
    return plain[:-padding]


def read_request(conn):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(65536)
        if not chunk:
            return None
        data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    method, target, version = lines[0].split(" ", 2)
    headers = [line.split(":", 1) for line in lines[1:]]
    headers = [[name, value.strip()] for name, value in headers]
    length = next((int(v) for n, v in headers if n.lower() == "content-length"), 0)
    while len(body) < length:
        chunk = conn.recv(65536)
        if not chunk:
            break
        body += chunk
    return {"method": method, "target": target, "version": version,
            "headers": headers, "body": body.decode("latin-1")}


def write_file(path, data):
    # Written whole under a temporary name, so a reader never sees half.
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def serve(args):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    try:
        listener.bind((args.host, args.port))
    except OSError as error:
        print(f"cannot listen on {args.host}:{args.port}: {error}", file=sys.stderr)
        sys.exit(3)
    listener.listen(8)
    os.makedirs(args.out, exist_ok=True)
    write_file(os.path.join(args.out, "ready"), b"")
    lock = threading.Lock()
    count = [0]
    held = []

    def handle(conn):
        request = read_request(conn)
        if request is None:
            conn.close()
            return
        with lock:
            count[0] += 1
            n = count[0]
        base = os.path.join(args.out, f"report-{n}")
        try:
            write_file(base + ".json", decode_body(request["body"].encode("latin-1"), args.key))
        except (ValueError, subprocess.CalledProcessError) as error:
            write_file(base + ".error", str(error).encode())
        write_file(os.path.join(args.out, f"request-{n}.json"), json.dumps(request).encode())
        if args.silent:
            held.append(conn)
            return
        conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok")
        conn.close()

    while True:
        conn, _ = listener.accept()
        threading.Thread(target=handle, args=(conn,), daemon=True).start()


def main():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="command", required=True)
    s = sub.add_parser("serve")
    s.add_argument("--host", required=True)
    s.add_argument("--port", type=int, default=80)
    s.add_argument("--key", required=True)
    s.add_argument("--out", required=True)
    s.add_argument("--silent", action="store_true")
    d = sub.add_parser("decode")
    d.add_argument("--key", required=True)
    args = parser.parse_args()
    if args.command == "serve":
        serve(args)
    else:
        sys.stdout.buffer.write(decode_body(sys.stdin.buffer.read().strip(), args.key))


if __name__ == "__main__":
    main()
