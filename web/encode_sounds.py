#!/usr/bin/env python3
"""The page's sounds: each WAV of the content encoded as Ogg Vorbis (oggenc, from vorbis-tools), kept as
WAV only where that is the smaller download (a very short sound is smaller than Vorbis's own headers).
The WAV files stay the source; the game plays NAME.ogg where there is one (see SoundClip).

    encode_sounds.py SOUNDS_DIR OUT_DIR QUALITY
"""
import gzip
import pathlib
import shutil
import subprocess
import sys


def download_size(data):
    return len(gzip.compress(data, compresslevel=9, mtime=0))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    src, out, quality = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3]
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    for wav in sorted(src.glob("*.wav")):
        ogg = out / (wav.stem + ".ogg")
        subprocess.run(["oggenc", "--quiet", "-q", quality, "-o", str(ogg), str(wav)], check=True)
        if download_size(ogg.read_bytes()) >= download_size(wav.read_bytes()):
            ogg.unlink()
            shutil.copyfile(wav, out / wav.name)
        kept = ogg if ogg.exists() else out / wav.name
        print(f"encode_sounds: {wav.name} {wav.stat().st_size:,} B -> {kept.name} {kept.stat().st_size:,} B")


if __name__ == "__main__":
    main()
