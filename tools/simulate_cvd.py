#!/usr/bin/env python3
"""Shows a screenshot as players with the three common colour-vision deficiencies see it.

    python3 tools/simulate_cvd.py SHOT.png [--out DIR]   # SHOT-protanopia.png ... and SHOT-cvd.png
    python3 tools/simulate_cvd.py --report               # walker colours and shape fills, by pair

Each deficiency is a 3x3 matrix applied in linear RGB (the full-severity matrices of the
physiologically based model in common use). SHOT-cvd.png is a contact sheet at half size: the
original, then protanopia, deuteranopia and tritanopia. --report prints each walker colour and
each shape badge fill as simulated, with the CIE L* lightness and the lightness gap of every pair,
so one can see which pairs differ in lightness and which only by shape. Standard library only."""
import argparse
import itertools
import os
import struct
import sys
import zlib

MATRICES = {
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216), (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413), (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602), (0.004733, 0.691367, 0.303900)),
}
# docs/art.md: the walker colours; docs/accessibility.md: the shape badges' fills.
WALKERS = {"Green": "#3cb371", "Blue": "#3d7be0", "Pink": "#ee5fa7", "Yellow": "#f5c518"}
BADGES = {"Green circle": "#24824f", "Blue square": "#1f4488", "Pink triangle": "#f79bca", "Yellow star": "#fce27a"}

TO_LINEAR = [((v / 255) / 12.92 if v / 255 <= 0.04045 else (((v / 255) + 0.055) / 1.055) ** 2.4) for v in range(256)]


def to_srgb(x):
    x = min(max(x, 0.0), 1.0)
    v = 12.92 * x if x <= 0.0031308 else 1.055 * x ** (1 / 2.4) - 0.055
    return int(round(v * 255))


def simulate(rgb, m):
    r, g, b = (TO_LINEAR[c] for c in rgb)
    return tuple(to_srgb(row[0] * r + row[1] * g + row[2] * b) for row in m)


def lightness(rgb):
    """CIE L* (0..100) of an sRGB colour."""
    r, g, b = (TO_LINEAR[c] for c in rgb)
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    return 116 * (y ** (1 / 3) if y > 216 / 24389 else (24389 / 27 * y + 16) / 116) - 16


# --- PNG, 8-bit RGB or RGBA, not interlaced (what the game's screenshots are) ---

def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width = 8, [], None
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB/RGBA, non-interlaced PNGs are read")
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    raw = zlib.decompress(b"".join(idat))
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line if bpp == 3 else bytes(v for i, v in enumerate(line) if i % 4 != 3)))
        prev = line
    return width, height, rows  # rows of RGB bytes


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + r for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def simulate_rows(rows, m):
    cache, out = {}, []
    for r in rows:
        line = bytearray(len(r))
        for i in range(0, len(r), 3):
            key = r[i:i + 3]
            v = cache.get(key)
            if v is None:
                v = cache[key] = bytes(simulate(tuple(key), m))
            line[i:i + 3] = v
        out.append(bytes(line))
    return out


def half(width, rows):
    return [bytes(b for i in range(0, width * 3, 6) for b in r[i:i + 3]) for r in rows[::2]]


def sheet(width, height, images):
    """Four images of one size at half size in a 2x2 grid with a white gap."""
    halves = [half(width, rows) for rows in images]
    w, h, gap = len(halves[0][0]) // 3, len(halves[0]), 8
    white = b"\xff" * 3
    out = []
    for top in (0, 2):
        for y in range(h):
            out.append(halves[top][y] + white * gap + halves[top + 1][y])
        if top == 0:
            out.extend([white * (2 * w + gap)] * gap)
    return 2 * w + gap, len(out), out


def hex_rgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


def report():
    for title, colours in (("walker colours", WALKERS), ("shape badge fills", BADGES)):
        print(f"== {title}")
        for vision in ("normal",) + tuple(MATRICES):
            seen = {k: (hex_rgb(v) if vision == "normal" else simulate(hex_rgb(v), MATRICES[vision]))
                    for k, v in colours.items()}
            light = {k: lightness(v) for k, v in seen.items()}
            print(f"  {vision}: " + ", ".join(f"{k} #{''.join(f'{c:02x}' for c in v)} L*{light[k]:.0f}"
                                               for k, v in seen.items()))
            gaps = [(abs(light[a] - light[b]), a, b) for a, b in itertools.combinations(colours, 2)]
            print("    lightness gaps: " + ", ".join(f"{a}/{b} {g:.0f}" for g, a, b in sorted(gaps)))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("shots", nargs="*", help="PNG screenshots")
    ap.add_argument("--out", help="folder for the results (default: beside each screenshot)")
    ap.add_argument("--report", action="store_true", help="print the palette as simulated, by pair")
    args = ap.parse_args()
    if args.report:
        report()
    for shot in args.shots:
        width, height, rows = read_png(shot)
        stem = os.path.splitext(os.path.basename(shot))[0]
        folder = args.out or os.path.dirname(os.path.abspath(shot))
        os.makedirs(folder, exist_ok=True)
        images = [rows]
        for name, m in MATRICES.items():
            sim = simulate_rows(rows, m)
            images.append(sim)
            write_png(os.path.join(folder, f"{stem}-{name}.png"), width, height, sim)
        write_png(os.path.join(folder, f"{stem}-cvd.png"), *sheet(width, height, images))
        print(f"{shot}: wrote {stem}-protanopia.png, -deuteranopia.png, -tritanopia.png, -cvd.png in {folder}")
    if not args.shots and not args.report:
        ap.print_usage(sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
