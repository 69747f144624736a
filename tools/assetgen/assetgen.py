#!/usr/bin/env python3
"""Makes the game's pictures and sounds from source.

    assetgen.py [--out DIR]     write zumbat/graphic/*.png and zumbat/wav/*.wav under DIR
                                (default: the repository root), the desktop icons
                                dist/icons/hicolor/NxN/apps/zumbat.png and the web
                                page's icons dist/icons/web/*.png
    assetgen.py --check [DIR]   regenerate in memory and compare with the files under DIR;
                                exit 1 and name every file that differs

Everything is deterministic: the same source gives the same bytes.
"""
import argparse
import os
import sys
from collections import namedtuple

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source folder clean when tests run this
sys.path.insert(0, HERE)

Rect = namedtuple("Rect", "file x y w h name edges what")


def load_atlas(path=os.path.join(HERE, "atlas.tsv")):
    rects = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            file, x, y, w, h, name, edges, what = line.split("\t")
            rects.append(Rect(file, int(x), int(y), int(w), int(h), name, edges, what))
    return rects


def pictures(rects):
    import scenery
    import sprites
    by_file = {}
    for r in rects:
        by_file.setdefault(r.file, []).append(r)
    out = {}
    out["car.png"] = sprites.sheet(by_file["car.png"])
    out.update(scenery.pictures())
    return {name: cv.png_bytes() for name, cv in out.items()}


def sounds():
    import sounds as synth
    return synth.all_sounds()


def desktop_icons():
    import icons
    files = {os.path.join("dist", "icons", "hicolor", "%dx%d" % (n, n), "apps", "zumbat.png"): data
             for n, data in icons.icons().items()}
    files.update({os.path.join("dist", "icons", "web", name): data for name, data in icons.web_icons().items()})
    return files


def generate():
    files = desktop_icons()
    for name, data in pictures(load_atlas()).items():
        files[os.path.join("zumbat", "graphic", name)] = data
    for name, data in sounds().items():
        files[os.path.join("zumbat", "wav", name)] = data
    return files


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.normpath(os.path.join(HERE, "..", "..")))
    ap.add_argument("--check", nargs="?", const=os.path.normpath(os.path.join(HERE, "..", "..")))
    args = ap.parse_args()
    files = generate()
    if args.check:
        bad = []
        for rel, data in sorted(files.items()):
            path = os.path.join(args.check, rel)
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                bad.append(rel)
        for rel in bad:
            print("differs from its source: %s (run tools/assetgen/assetgen.py)" % rel)
        print("%d files checked, %d differ" % (len(files), len(bad)))
        return 1 if bad else 0
    for rel, data in sorted(files.items()):
        path = os.path.join(args.out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    print("wrote %d files under %s" % (len(files), args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
