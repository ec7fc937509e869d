#!/usr/bin/env python3
"""Writes the sample cross-promotion folder served by promo-server (tools/promo/sample/).

Plain Python 3 standard library only. Seven fictional games of our own, each with a 512x512
picture drawn here (a sky-to-ground gradient, the game's emblem and its name in a blocky
font), a link text that points at the game's page on the same server, and that page. Plus the
switch text (CPCalling.txt) and the count text (Max_CP.txt).

Usage: python3 tools/make_promo.py [output-folder] [--count N]
"""
import math
import os
import struct
import sys
import zlib

SIZE = 512

GAMES = [
    # name, top colour, bottom colour, emblem colour, emblem
    ("GEM GARDEN", (120, 200, 255), (90, 170, 90), (230, 60, 140), "diamond"),
    ("ROCKET ROADS", (40, 40, 90), (120, 60, 160), (255, 200, 60), "rocket"),
    ("BUBBLE BARN", (160, 220, 255), (200, 120, 80), (255, 255, 255), "bubbles"),
    ("MAZE MICE", (250, 230, 170), (170, 130, 80), (110, 110, 120), "maze"),
    ("SKY LANTERNS", (20, 30, 70), (70, 40, 110), (255, 170, 60), "lanterns"),
    ("TIDY TRAINS", (150, 210, 240), (100, 160, 90), (210, 50, 50), "train"),
    ("PEBBLE POND", (170, 230, 220), (40, 120, 150), (200, 200, 190), "pebbles"),
]

# 5x7 capitals, one string of 35 cells per letter.
FONT = {
    "A": "01110100011000111111100011000110001", "B": "11110100011000111110100011000111110",
    "C": "01110100011000010000100001000101110", "D": "11110100011000110001100011000111110",
    "E": "11111100001000011110100001000011111", "G": "01110100011000010111100011000101111",
    "I": "01110001000010000100001000010001110", "K": "10001100101010011000101001001010001",
    "L": "10000100001000010000100001000011111", "M": "10001110111010110101100011000110001",
    "N": "10001110011010110011100011000110001", "O": "01110100011000110001100011000101110",
    "P": "11110100011000111110100001000010000", "R": "11110100011000111110101001001010001",
    "S": "01111100001000001110000010000111110", "T": "11111001000010000100001000010000100",
    "U": "10001100011000110001100011000101110", "Y": "10001100010101000100001000010000100",
    "Z": "11111000010001000100010001000011111", "W": "10001100011000110101101011101110001",
    "H": "10001100011000111111100011000110001", " ": "0" * 35,
}


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


class Canvas:
    def __init__(self, top, bottom):
        self.px = [[mix(top, bottom, y / (SIZE - 1)) for _ in range(SIZE)] for y in range(SIZE)]

    def dot(self, x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = c

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.dot(x, y, c)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                self.dot(x, y, c)

    def polygon(self, pts, c):
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            xs = []
            for i in range(len(pts)):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
                if (y0 <= y < y1) or (y1 <= y < y0):
                    xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(int(a), int(b) + 1):
                    self.dot(x, y, c)

    def text(self, s, cy, scale, c, shadow):
        width = len(s) * 6 * scale - scale
        x0 = (SIZE - width) // 2
        for off, col in ((scale // 2 + 1, shadow), (0, c)):
            for i, ch in enumerate(s):
                cells = FONT.get(ch, FONT[" "])
                for k, on in enumerate(cells):
                    if on == "1":
                        gx, gy = k % 5, k // 5
                        self.rect(x0 + (i * 6 + gx) * scale + off, cy + gy * scale + off,
                                  x0 + (i * 6 + gx + 1) * scale + off, cy + (gy + 1) * scale + off, col)

    def png(self):
        raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in self.px)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def emblem(cv, kind, c):
    cx, cy = SIZE // 2, 200
    dark = mix(c, (0, 0, 0), 0.35)
    if kind == "diamond":
        cv.polygon([(cx, cy - 110), (cx + 90, cy - 20), (cx, cy + 110), (cx - 90, cy - 20)], c)
        cv.polygon([(cx, cy - 110), (cx + 90, cy - 20), (cx, cy - 20)], mix(c, (255, 255, 255), 0.4))
    elif kind == "rocket":
        cv.polygon([(cx, cy - 130), (cx + 45, cy - 50), (cx + 45, cy + 70), (cx - 45, cy + 70), (cx - 45, cy - 50)], c)
        cv.polygon([(cx - 45, cy + 10), (cx - 95, cy + 90), (cx - 45, cy + 70)], dark)
        cv.polygon([(cx + 45, cy + 10), (cx + 95, cy + 90), (cx + 45, cy + 70)], dark)
        cv.disc(cx, cy - 30, 22, (120, 200, 255))
        cv.polygon([(cx - 30, cy + 70), (cx + 30, cy + 70), (cx, cy + 140)], (255, 120, 40))
    elif kind == "bubbles":
        for i, (dx, dy, r) in enumerate([(-70, 30, 60), (60, -20, 80), (0, -100, 40), (100, 80, 35)]):
            cv.disc(cx + dx, cy + dy, r, mix(c, (120, 200, 255), 0.3 + 0.1 * i))
            cv.disc(cx + dx - r * 0.35, cy + dy - r * 0.35, r * 0.2, (255, 255, 255))
    elif kind == "maze":
        cv.rect(cx - 120, cy - 120, cx + 120, cy + 120, (250, 240, 210))
        for x0, y0, x1, y1 in [(-120, -120, 120, -105), (-120, 105, 120, 120), (-120, -120, -105, 60),
                               (105, -60, 120, 120), (-60, -60, -45, 105), (0, -120, 15, 40), (45, -40, 105, -25),
                               (45, 40, 60, 105)]:
            cv.rect(cx + x0, cy + y0, cx + x1, cy + y1, dark)
        cv.disc(cx - 80, cy + 80, 16, c)
        cv.disc(cx - 92, cy + 66, 8, c)
        cv.disc(cx - 68, cy + 66, 8, c)
    elif kind == "lanterns":
        for dx, dy, s in [(-90, 20, 0.8), (0, -40, 1.0), (95, 40, 0.7)]:
            w, h = 60 * s, 80 * s
            cv.polygon([(cx + dx - w / 2, cy + dy - h / 2), (cx + dx + w / 2, cy + dy - h / 2),
                        (cx + dx + w * 0.4, cy + dy + h / 2), (cx + dx - w * 0.4, cy + dy + h / 2)], c)
            cv.disc(cx + dx, cy + dy + h / 2, 8 * s, (255, 240, 160))
        for i in range(40):
            cv.disc((i * 97) % SIZE, (i * 53) % 300, 2, (255, 255, 220))
    elif kind == "train":
        cv.rect(cx - 130, cy - 10, cx + 60, cy + 70, c)
        cv.rect(cx + 60, cy - 60, cx + 130, cy + 70, dark)
        cv.rect(cx - 100, cy - 60, cx - 60, cy - 10, dark)
        for wx in (-100, -30, 40, 100):
            cv.disc(cx + wx, cy + 80, 24, (40, 40, 40))
            cv.disc(cx + wx, cy + 80, 9, (200, 200, 200))
        cv.rect(cx + 75, cy - 45, cx + 115, cy - 10, (200, 230, 255))
    else:  # pebbles
        for dx, dy, r in [(-80, 40, 40), (0, 10, 55), (85, 50, 35), (-30, 95, 30), (50, -60, 28)]:
            cv.disc(cx + dx, cy + dy, r, mix(c, (90, 90, 80), (dx + 100) / 400))
            cv.disc(cx + dx - r * 0.3, cy + dy - r * 0.3, r * 0.25, mix(c, (255, 255, 255), 0.5))


def page(name):
    return ("<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>{0}</title></head>\n"
            "<body style=\"font-family: sans-serif; text-align: center\">\n<h1>{0}</h1>\n"
            "<p>A fictional game promoted by Four Paths' sample promotion server.</p>\n"
            "</body></html>\n").format(name.title())


def main():
    args = sys.argv[1:]
    count = len(GAMES)
    if "--count" in args:
        i = args.index("--count")
        count = int(args[i + 1])
        del args[i:i + 2]
    out = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "promo", "sample")
    os.makedirs(os.path.join(out, "games"), exist_ok=True)
    with open(os.path.join(out, "CPCalling.txt"), "w") as f:
        f.write("true,true\n")
    with open(os.path.join(out, "Max_CP.txt"), "w") as f:
        f.write("%d\n" % count)
    for n, (name, top, bottom, colour, kind) in enumerate(GAMES, start=1):
        cv = Canvas(top, bottom)
        emblem(cv, kind, colour)
        words = name.split(" ")
        for i, w in enumerate(words):
            cv.text(w, 360 + i * 62, 8, (255, 255, 255), (30, 30, 40))
        with open(os.path.join(out, "Ad%d.png" % n), "wb") as f:
            f.write(cv.png())
        with open(os.path.join(out, "Ad%d.txt" % n), "w") as f:
            f.write("{base}games/Ad%d.html\n" % n)  # promo-server writes its own address for {base}
        with open(os.path.join(out, "games", "Ad%d.html" % n), "w") as f:
            f.write(page(name))
    print("make_promo: wrote %d games into %s" % (len(GAMES), out))


if __name__ == "__main__":
    main()
