#!/usr/bin/env python3
"""Copies a folder of baked art for the page, with every PNG stored smaller.

Flat art (few colours, hard shapes) is quantised to a palette of at most 256 colours by pngquant, which
it takes with no visible change; an image that would lose too much that way (gradients, photographs)
is kept exact instead. The rows are then stored unfiltered and deflated at zlib's best level where that
is smaller, which it is for flat colours against the image writer's own compressor, and deflated once
more by zopflipng, a tenth smaller again, where its image has exactly the same pixels.

    squeeze_png.py IN_DIR OUT_DIR
"""
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
# pngquant's quality scale (0-100): below the lower figure an image is kept exact. Flat art comes out
# at 95 and above.
QUANTISE_QUALITY = "85-100"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}  # colour type -> samples per pixel


def chunks(data):
    if not data.startswith(SIGNATURE):
        raise ValueError("not a PNG file")
    at = len(SIGNATURE)
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def unfiltered(raw, stride, bpp):
    """The image rows with every filter undone, each led by filter type 0."""
    out = bytearray()
    prev = bytearray(stride)
    for start in range(0, len(raw), stride + 1):
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for x in range(bpp, stride):
                line[x] = (line[x] + line[x - bpp]) & 255
        elif kind == 2:
            for x in range(stride):
                line[x] = (line[x] + prev[x]) & 255
        elif kind == 3:
            for x in range(stride):
                line[x] = (line[x] + ((line[x - bpp] if x >= bpp else 0) + prev[x]) // 2) & 255
        elif kind == 4:
            for x in range(stride):
                left = line[x - bpp] if x >= bpp else 0
                corner = prev[x - bpp] if x >= bpp else 0
                line[x] = (line[x] + paeth(left, prev[x], corner)) & 255
        elif kind != 0:
            raise ValueError(f"unknown row filter {kind}")
        out += b"\0" + line
        prev = line
    return bytes(out)


def squeeze(data):
    header = None
    before, idat = [], bytearray()
    for kind, body in chunks(data):
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        elif not idat:
            before.append((kind, body))
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", header)
    if depth != 8 or interlace or colour not in CHANNELS:
        return data  # only the 8-bit, non-interlaced images the art packer writes are redone
    bpp = CHANNELS[colour]
    stride = width * bpp
    raw = zlib.decompress(bytes(idat))
    if len(raw) != height * (stride + 1):
        raise ValueError("image data of the wrong size")
    if any(raw[r * (stride + 1)] for r in range(height)):
        raw = unfiltered(raw, stride, bpp)
    packed = zlib.compress(raw, 9)
    out = SIGNATURE + chunk(b"IHDR", header)
    out += b"".join(chunk(k, b) for k, b in before)
    out += chunk(b"IDAT", packed) + chunk(b"IEND", b"")
    return out if len(out) < len(data) else data


def pixels(data):
    """Width, height and RGBA bytes of an 8-bit or palette PNG; None for one of another kind."""
    header, palette, alpha, idat = None, b"", b"", bytearray()
    for kind, body in chunks(data):
        if kind == b"IHDR":
            header = body
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            alpha = body
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", header)
    if interlace or colour not in CHANNELS or (depth != 8 and colour != 3) or alpha and colour != 3:
        return None
    bits = depth * CHANNELS[colour]
    stride = (width * bits + 7) // 8
    raw = unfiltered(zlib.decompress(bytes(idat)), stride, max(1, bits // 8))
    out = bytearray()
    for y in range(height):
        row = raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)]
        if colour == 3:
            per_byte = 8 // depth
            for x in range(width):
                index = (row[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & ((1 << depth) - 1)
                out += palette[3 * index:3 * index + 3] + bytes([alpha[index] if index < len(alpha) else 255])
        elif colour == 6:
            out += row
        else:
            n = CHANNELS[colour]
            for x in range(width):
                p = row[n * x:n * x + n]
                rgb = p[0:1] * 3 if colour in (0, 4) else p[0:3]
                out += rgb + (p[1:2] if colour == 4 else b"\xff")
    return width, height, bytes(out)


def zopflified(data):
    """The image deflated by zopflipng (rows unfiltered), or None when its pixels are not the same."""
    with tempfile.TemporaryDirectory() as scratch:
        source, target = pathlib.Path(scratch) / "in.png", pathlib.Path(scratch) / "out.png"
        source.write_bytes(data)
        subprocess.run(["zopflipng", "-y", "--filters=0", "--iterations=5", str(source), str(target)],
                       check=True, capture_output=True)
        out = target.read_bytes() if target.exists() else data
    before = pixels(data)
    return out if before is not None and pixels(out) == before else None


def quantised(data):
    """The image as a palette of at most 256 colours, or None when it would lose too much."""
    run = subprocess.run(["pngquant", "--speed", "1", "--strip", "--quality", QUANTISE_QUALITY, "-"],
                         input=data, capture_output=True)
    if run.returncode == 99:  # the quality floor was not met
        return None
    if run.returncode != 0:
        raise RuntimeError(f"pngquant failed: {run.stderr.decode(errors='replace').strip()}")
    return run.stdout


def smallest(data):
    candidates = [squeeze(data)]
    palette = quantised(data)
    if palette is not None:
        candidates.append(squeeze(palette))
    best = min(candidates, key=len)
    again = zopflified(best)
    return again if again is not None and len(again) < len(best) else best


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    src, dst = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    if dst.exists():
        shutil.rmtree(dst)
    for path in sorted(src.rglob("*")):
        target = dst / path.relative_to(src)
        if path.is_dir():
            continue
        target.parent.mkdir(parents=True, exist_ok=True)
        if path.suffix.lower() == ".png":
            target.write_bytes(smallest(path.read_bytes()))
        else:
            shutil.copyfile(path, target)


if __name__ == "__main__":
    main()
