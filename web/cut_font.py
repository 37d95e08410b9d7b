#!/usr/bin/python3
"""Cuts the interface font down to the characters the page can show, for a smaller download.

Kept: every character in the content's JSON files (all their texts) and printable ASCII, which the
game's own texts are made of (scores, gem counts, "Loading", "No Internet"). Dropped: every other
glyph, the layout tables the text drawer does not read, glyph names. The cut font is a modified
version of the font, so it gets a family name of its own, as the font's licence asks; its copyright
and licence entries stay.

    cut_font.py CONTENT_DIR FONT OUT_DIR FAMILY [TEXT_FILE...]

FONT is the content's font setting ("fonts/X-Bold.ttf"); every character of each TEXT_FILE (the
page around the game) is kept too. Writes OUT_DIR/<FAMILY without spaces>-<style>.ttf, the font's
licence (OFL.txt, from beside the font) and OUT_DIR/cut.json, {FONT: the cut file's name}, which the
game looks the font up in.
Runs with Debian's fontTools (python3-fonttools).
"""
import io
import json
import pathlib
import shutil
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

ASCII = {chr(c) for c in range(0x20, 0x7F)}
# Read by the text drawer: outlines, metrics, the character map and the hinting programs.
# Not read (it kerns with the legacy table only, which the font has not): the layout tables.
DROPPED_TABLES = ["GSUB", "GPOS", "GDEF", "DSIG"]


def content_characters(content):
    chars = set()

    def walk(value):
        if isinstance(value, dict):
            for v in value.values():
                walk(v)
        elif isinstance(value, list):
            for v in value:
                walk(v)
        elif isinstance(value, str):
            chars.update(value)

    for path in sorted(content.rglob("*.json")):
        walk(json.loads(path.read_text(encoding="utf-8")))
    return {c for c in chars if c >= " "}


def rename(font, family):
    names = font["name"]
    style = names.getDebugName(2) or "Regular"
    postscript = family.replace(" ", "") + "-" + style.replace(" ", "")
    version = (names.getDebugName(5) or "Version 1").replace("Version ", "")
    for record in names.names:
        if record.nameID == 1:
            record.string = family
        elif record.nameID == 3:
            record.string = f"{version};{postscript}"
        elif record.nameID == 4:
            record.string = f"{family} {style}"
        elif record.nameID == 6:
            record.string = postscript
        elif record.nameID in (16, 21):
            record.string = family
        elif record.nameID in (17, 22):
            record.string = style
    return postscript


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    content, setting, out, family = pathlib.Path(sys.argv[1]), sys.argv[2], pathlib.Path(sys.argv[3]), sys.argv[4]
    wanted = content_characters(content) | ASCII
    for extra in sys.argv[5:]:
        wanted |= {c for c in pathlib.Path(extra).read_text(encoding="utf-8") if c >= " "}

    font = TTFont(content / setting)
    options = subset.Options()
    options.drop_tables += DROPPED_TABLES
    options.layout_features = []
    options.glyph_names = False
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=[ord(c) for c in wanted])
    cutter.subset(font)

    missing = sorted(c for c in wanted if ord(c) not in font.getBestCmap() and c != " ")
    if missing:
        print(f"cut_font: the font has no glyph for {' '.join(missing)}", file=sys.stderr)
    postscript = rename(font, family)

    if out.exists():
        for old in out.iterdir():
            old.unlink()
    out.mkdir(parents=True, exist_ok=True)
    name = postscript + ".ttf"
    data = io.BytesIO()
    font.save(data)
    (out / name).write_bytes(data.getvalue())
    (out / "cut.json").write_text(json.dumps({setting: name}) + "\n")
    licence = (content / setting).parent / "OFL.txt"
    if licence.exists():
        shutil.copyfile(licence, out / "OFL.txt")
    before = (content / setting).stat().st_size
    print(f"cut_font: {setting} -> {name}: {len(wanted)} characters, {len(font.getGlyphOrder())} glyphs, "
          f"{before:,} -> {len(data.getvalue()):,} B")


if __name__ == "__main__":
    main()
