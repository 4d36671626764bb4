#!/usr/bin/env python3
"""The peer of `orvane-make info` in scripts/bench-info.sh: prints a project file (.PT) as
JSON with its templates decoded, doing the same decoding with Python's C primitives (bytes
split into lines, Base64, UTF-8 and code page 932 decoded, JSON written by the json module).

    project-info.py PROJECT.PT
"""
import base64
import json
import sys


def read_sections(data):
    """Sections of an INI document as dicts of folded keys; the last occurrence wins."""
    sections = {}
    current = None
    for raw in data.splitlines():
        line = raw.strip()
        if not line or line.startswith(b";"):
            continue
        if line.startswith(b"[") and line.endswith(b"]"):
            current = sections.setdefault(line[1:-1].strip().upper(), {})
        elif current is not None and b"=" in line:
            key, value = line.split(b"=", 1)
            current[key.strip().upper()] = value.strip()
    return sections


def main():
    with open(sys.argv[1], "rb") as f:
        sections = read_sections(f.read())
    text = lambda value: value.decode("cp932", "replace")
    count = int(sections.get(b"HTMLTEMPLATE", {}).get(b"COUNT", b"0"))
    templates = []
    for i in range(count):
        entry = sections.get(b"HTMLTEMPLATE_%d" % i)
        if entry is None:
            continue
        html = base64.b64decode(entry.get(b"HTML", b""))
        templates.append({
            "CharCode": int(entry.get(b"CHARCODE", b"0")),
            "Html": html.decode("utf-8", "replace"),
            "Name": text(entry.get(b"NAME", b"")),
        })
    ftp = sections.get(b"FTP", {})
    document = {
        "FTP": {key: text(ftp.get(key.upper().encode(), b""))
                for key in ("Host", "User", "DirHtml", "DirImage")},
        "HtmlTemplates": templates,
    }
    sys.stdout.buffer.write(json.dumps(document, ensure_ascii=False, indent=4).encode("utf-8"))


main()
