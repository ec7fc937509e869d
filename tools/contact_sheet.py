#!/usr/bin/env python3
"""One image of the start of every level, for looking at the pack as a whole (its ramp, and levels that
repeat each other). Each level is shot headless on 1080x1920 before anything is drawn, shrunk and laid out
in rows of ten, level 1 at the top left. With --difficulty, a bar under each level shows the solver's
difficulty figure (a full bar is 10), so the ramp can be read along the rows.
    python3 tools/contact_sheet.py --out sheet.png [--difficulty] [--levels 40] [--shrink 4]
Uses only the standard library (the PNG reading and writing of simulate_cvd.py)."""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from simulate_cvd import read_png, write_png  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCREEN = "1080x1920"


def shipped_levels():
    with open(os.path.join(ROOT, "resources/Prefebs/Managers/GameManager.json")) as f:
        return json.load(f)["object"]["components"][0]["Max_Levels"]


def shoot(game, level, folder):
    path = os.path.join(folder, f"level{level}.png")
    subprocess.run([game, "--headless", "--frames", "30", "--screenshot", path, "--level", str(level),
                    "--screen", SCREEN], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return read_png(path)


def shrink(width, rows, k):
    """Every k-th pixel of every k-th row: enough to recognise a level's layout."""
    return [bytes(b for x in range(0, width * 3, 3 * k) for b in r[x:x + 3]) for r in rows[::k]]


def difficulties(solver):
    out = subprocess.run([solver], capture_output=True, text=True).stdout
    return {int(m.group(1)): float(m.group(2)) for m in re.finditer(r"level\s+(\d+)\s+solved.*?difficulty\s+([\d.]+)", out)}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", required=True, help="the sheet to write (PNG)")
    ap.add_argument("--levels", type=int, default=0, help="how many levels (default: all shipped)")
    ap.add_argument("--shrink", type=int, default=4, help="keep one pixel in this many each way")
    ap.add_argument("--columns", type=int, default=10)
    ap.add_argument("--difficulty", action="store_true", help="bar of the solver's difficulty under each level")
    ap.add_argument("--build", default=os.path.join(ROOT, "build/dev"), help="where fourpaths and solve-levels are")
    args = ap.parse_args()
    count = args.levels or shipped_levels()
    scores = difficulties(os.path.join(args.build, "solve-levels")) if args.difficulty else {}
    gap, bar = 12, 14 if args.difficulty else 0
    white, grey, fill = b"\xff\xff\xff", b"\xdd\xdd\xdd", b"\xd0\x50\x30"
    tiles = []
    with tempfile.TemporaryDirectory() as folder:
        for level in range(1, count + 1):
            w, h, rows = shoot(os.path.join(args.build, "fourpaths"), level, folder)
            small = shrink(w, rows, args.shrink)
            tw = len(small[0]) // 3
            if bar:
                filled = int(tw * min(1.0, scores.get(level, 0) / 10))
                small += [white * tw] * 2 + [fill * filled + grey * (tw - filled)] * (bar - 4) + [white * tw] * 2
            tiles.append(small)
            print(f"level {level}" + (f"  difficulty {scores.get(level, 0):.1f}" if bar else ""), flush=True)
    tw, th = len(tiles[0][0]) // 3, len(tiles[0])
    cols = min(args.columns, len(tiles))
    rows_out = []
    for start in range(0, len(tiles), cols):
        group = tiles[start:start + cols]
        group += [[white * tw] * th] * (cols - len(group))
        for y in range(th):
            rows_out.append((white * gap).join(t[y] for t in group))
        rows_out.extend([white * (cols * tw + (cols - 1) * gap)] * gap)
    write_png(args.out, cols * tw + (cols - 1) * gap, len(rows_out), rows_out)
    print(f"wrote {args.out}: {len(tiles)} levels")


if __name__ == "__main__":
    main()
