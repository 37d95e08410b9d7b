#!/usr/bin/env python3
"""Assembles the page's folder: the page, the program, icons, the file listing and the offline worker.

Prints the gzip size of every file the page loads, and their total (alone with --report SITE).
"""
import argparse
import gzip
import hashlib
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

import squeeze_png

PAGE_FILES = ["index.html", "page.js", "manifest.webmanifest"]
PROGRAM_FILES = ["brivolt.js", "brivolt.wasm", "brivolt.data"]
ICON_SIZES = [192, 512]
ICON_BACKGROUND = "#1f1b3a"  # the page's own background, the game's night sky
PAGE_FONT = "page-font.ttf"  # the game's interface font, for the page around it
SVG_NS = "http://www.w3.org/2000/svg"
BUDGET = 1_000_000  # gzip bytes of the whole site (the page tests hold it to this)


def icon_svg(art_path):
    """A square icon: the art centred on the page's background, inside the safe zone of masked icons."""
    ET.register_namespace("", SVG_NS)
    art = ET.parse(art_path).getroot()
    if "viewBox" not in art.attrib:
        art.set("viewBox", f"0 0 {art.get('width', '100')} {art.get('height', '100')}")
    art.attrib.update({"x": "76", "y": "76", "width": "360", "height": "360"})
    icon = ET.Element(f"{{{SVG_NS}}}svg", {"width": "512", "height": "512", "viewBox": "0 0 512 512"})
    ET.SubElement(icon, f"{{{SVG_NS}}}rect", {"width": "512", "height": "512", "fill": ICON_BACKGROUND})
    icon.append(art)
    return ET.tostring(icon, encoding="unicode")


def report_sizes(out):
    version = json.loads((out / "files.json").read_text())["version"]
    print(f"Page files in {out} (build {version}), gzip -9 sizes:")
    total = 0
    for path in sorted(out.iterdir()):
        raw = path.read_bytes()
        packed = len(gzip.compress(raw, compresslevel=9, mtime=0))
        total += packed
        print(f"  {path.name:24} {len(raw):>10,} B  gzip {packed:>9,} B")
    print(f"  {'total':24} {'':>12}    gzip {total:>9,} B ({total / 1024:.1f} KiB)")
    verdict = "within" if total <= BUDGET else "OVER"
    print(f"  {total / 1e6:.3f} MB of the {BUDGET / 1e6:.1f} MB budget: {verdict}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--report", metavar="SITE", help="only print the sizes of an assembled site")
    parser.add_argument("--page", help="folder of index.html, page.js, sw.js, manifest")
    parser.add_argument("--program", help="folder of brivolt.js, .wasm and .data")
    parser.add_argument("--icon", help="the game's art the icons are drawn from (SVG)")
    parser.add_argument("--font", help="the game's interface font (TTF), which the page uses too; its licence "
                                       "file, when beside it, goes with it")
    parser.add_argument("--font-mount", help="where the game reads that font in its file system: the page "
                                             "puts its own copy there, so the font is downloaded once")
    parser.add_argument("--out", help="site folder to fill")
    args = parser.parse_args()
    if args.report:
        report_sizes(pathlib.Path(args.report))
        return
    if not (args.page and args.program and args.icon and args.font and args.font_mount and args.out):
        parser.error("--page, --program, --icon, --font, --font-mount and --out are needed to assemble a site")

    page = pathlib.Path(args.page)
    program = pathlib.Path(args.program)
    out = pathlib.Path(args.out)
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)

    for name in PAGE_FILES:
        shutil.copyfile(page / name, out / name)
    font = pathlib.Path(args.font)
    shutil.copyfile(font, out / PAGE_FONT)
    if (font.parent / "OFL.txt").exists():
        shutil.copyfile(font.parent / "OFL.txt", out / "page-font-OFL.txt")
    loaded = [PAGE_FONT]
    for name in PROGRAM_FILES:
        if (program / name).exists():
            shutil.copyfile(program / name, out / name)
            if name != "brivolt.js":
                loaded.append(name)
        elif name != "brivolt.data":
            sys.exit(f"build_site: {program / name} is missing")
    with tempfile.TemporaryDirectory() as scratch:
        icon = pathlib.Path(scratch) / "icon.svg"
        icon.write_text(icon_svg(args.icon))
        for size in ICON_SIZES:
            drawn = pathlib.Path(scratch) / f"icon-{size}.png"
            subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", str(drawn), str(icon)], check=True)
            # Stored as small as the atlas pages: a palette where that loses nothing visible, deflated hard.
            (out / drawn.name).write_bytes(squeeze_png.smallest(drawn.read_bytes()))

    files = sorted(p.name for p in out.iterdir())
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (out / name).read_bytes())
    version = digest.hexdigest()[:16]

    listing = {
        "version": version,
        "load": loaded,
        "mount": {PAGE_FONT: args.font_mount},
        "files": {name: (out / name).stat().st_size for name in files},
    }
    (out / "files.json").write_text(json.dumps(listing, indent=1) + "\n")
    cached = ["./"] + files + ["files.json"]
    worker = (page / "sw.js").read_text().replace("@VERSION@", version).replace("@FILES@", json.dumps(cached))
    (out / "sw.js").write_text(worker)

    report_sizes(out)


if __name__ == "__main__":
    main()
