#!/usr/bin/env python3
"""The content folder as the page mounts it: only what the game reads at run time, the JSON without the
whitespace between its tokens (a third less to download, gzipped).

Left out: the art's sources and notes (the baked atlases stand in), the sounds and the font folder (the
page's own forms of them, with the font's licence beside the cut font, are mounted from the build).
Every other byte is kept as it is: strings, numbers and key order are copied verbatim, and each
squeezed file is checked to read back as the same JSON.

    pack_content.py CONTENT_DIR OUT_DIR
"""
import json
import pathlib
import shutil
import sys

LEFT_OUT_DIRS = {"sounds", "fonts"}
LEFT_OUT_SUFFIXES = {".svg", ".md", ".txt"}
WHITESPACE = b" \t\r\n"


def squeezed(text):
    """The JSON text less the whitespace outside its strings."""
    out = bytearray()
    in_string = escaped = False
    for byte in text:
        if in_string:
            if escaped:
                escaped = False
            elif byte == 0x5C:  # backslash
                escaped = True
            elif byte == 0x22:  # quote
                in_string = False
        elif byte in WHITESPACE:
            continue
        elif byte == 0x22:
            in_string = True
        out.append(byte)
    return bytes(out)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    src, dst = map(pathlib.Path, sys.argv[1:])
    shutil.rmtree(dst, ignore_errors=True)
    dst.mkdir(parents=True)
    before = after = 0
    for path in sorted(src.rglob("*")):
        relative = path.relative_to(src)
        if path.is_dir() or relative.parts[0] in LEFT_OUT_DIRS or path.suffix.lower() in LEFT_OUT_SUFFIXES:
            continue
        target = dst / relative
        target.parent.mkdir(parents=True, exist_ok=True)
        data = path.read_bytes()
        if path.suffix.lower() == ".json":
            small = squeezed(data)
            if json.loads(small) != json.loads(data):
                sys.exit(f"pack_content: {relative} reads differently without its whitespace")
            before += len(data)
            after += len(small)
            data = small
        target.write_bytes(data)
    print(f"pack_content: JSON {before:,} B -> {after:,} B")


if __name__ == "__main__":
    main()
