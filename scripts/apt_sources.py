#!/usr/bin/env python3
"""Prints apt source lines derived from this machine's own apt configuration.

  apt_sources.py src         deb-src lines for every configured suite of the
                             release (main, updates, security)
  apt_sources.py backports   one deb line for the release's backports suite,
                             on the mirror that serves the release itself

The set-up feeds these to apt with private state, so the machine's configured
mirror is used and no mirror is written into the project.
"""
import glob
import os
import sys

APT = os.environ.get("TARN_APT_ETC", "/etc/apt")


def release_codename():
    with open(os.environ.get("TARN_OS_RELEASE", "/etc/os-release")) as f:
        for line in f:
            key, _, value = line.strip().partition("=")
            if key == "VERSION_CODENAME":
                return value.strip('"')
    sys.exit("apt_sources: no VERSION_CODENAME in os-release")


def one_line_entries(path):
    with open(path) as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if len(words) < 3 or words[0] not in ("deb", "deb-src"):
                continue
            options, rest = {}, words[1:]
            if rest[0].startswith("["):
                text = []
                while rest:
                    word = rest.pop(0)
                    text.append(word)
                    if word.endswith("]"):
                        break
                for option in " ".join(text).strip("[]").split():
                    key, _, value = option.partition("=")
                    options[key.lower()] = value
            if len(rest) < 2:
                continue
            yield {
                "types": [words[0]],
                "uris": [rest[0]],
                "suites": [rest[1]],
                "components": rest[2:],
                "signed-by": options.get("signed-by", ""),
                "enabled": True,
            }


def deb822_entries(path):
    with open(path) as f:
        stanzas = f.read().split("\n\n")
    for stanza in stanzas:
        fields, key = {}, None
        for line in stanza.splitlines():
            if line.startswith("#") or not line.strip():
                continue
            if line[0] in " \t" and key:
                fields[key] += " " + line.strip()
                continue
            key, _, value = line.partition(":")
            key = key.strip().lower()
            fields[key] = value.strip()
        if "types" not in fields or "uris" not in fields:
            continue
        signed_by = fields.get("signed-by", "")
        # An inline key block cannot be passed on a one-line entry.
        if "BEGIN PGP" in signed_by:
            signed_by = ""
        yield {
            "types": fields["types"].split(),
            "uris": fields["uris"].split(),
            "suites": fields.get("suites", "").split(),
            "components": fields.get("components", "").split(),
            "signed-by": signed_by,
            "enabled": fields.get("enabled", "yes").lower() != "no",
        }


def entries():
    files = [os.path.join(APT, "sources.list")]
    files += sorted(glob.glob(os.path.join(APT, "sources.list.d", "*.list")))
    for path in files:
        if os.path.exists(path):
            yield from one_line_entries(path)
    for path in sorted(glob.glob(os.path.join(APT, "sources.list.d", "*.sources"))):
        yield from deb822_entries(path)


def release_sources(codename):
    """(uri, suite, signed-by) of the release's own binary suites, in order."""
    seen = []
    for entry in entries():
        if not entry["enabled"] or "deb" not in entry["types"]:
            continue
        if "main" not in entry["components"]:
            continue
        for uri in entry["uris"]:
            for suite in entry["suites"]:
                if suite == codename or suite.startswith(codename + "-"):
                    item = (uri.rstrip("/"), suite, entry["signed-by"])
                    if item not in seen:
                        seen.append(item)
    return seen


def line(kind, uri, suite, signed_by):
    options = f" [signed-by={signed_by}]" if signed_by else ""
    return f"{kind}{options} {uri} {suite} main"


def main():
    if len(sys.argv) != 2 or sys.argv[1] not in ("src", "backports"):
        sys.exit(__doc__)
    codename = release_codename()
    sources = release_sources(codename)
    if sys.argv[1] == "src":
        lines = [line("deb-src", *source) for source in sources]
    else:
        lines = [
            line("deb", uri, codename + "-backports", signed_by)
            for uri, suite, signed_by in sources
            if suite == codename
        ][:1]
    if not lines:
        sys.exit(f"apt_sources: no {codename} suite with 'main' in {APT}")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
