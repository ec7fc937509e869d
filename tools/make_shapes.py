#!/usr/bin/env python3
"""Writes the colour shapes (resources/Art/Shapes/<Colour>.svg): one badge per walker colour, shown
on the walker, on its house and along its drawn and hint lines, so the four colours can be told
apart by shape alone (docs/accessibility.md). Run from the repository root:
    python3 tools/make_shapes.py"""
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "Art", "Shapes")
OUTLINE = "#2b2d42"
SIZE = 64
# Each colour keeps one shape with a silhouette of its own even at 16 px: a round one, a
# square one, one pointing up and one with spikes. The fills step in lightness (dark blue,
# darker green, light pink, lightest yellow: at least 14 L* apart for every pair in normal vision
# and under each simulated deficiency, tools/simulate_cvd.py --report) so pairs also differ where
# hues merge.
SHAPES = {
    "Green": ("circle", "#24824f"),
    "Blue": ("square", "#1f4488"),
    "Pink": ("triangle", "#f79bca"),
    "Yellow": ("star", "#fce27a"),
}


def outline(kind):
    """The shape as one SVG element body (without paint), centred in the 64 px box."""
    c = SIZE / 2
    if kind == "circle":
        return f'circle cx="{c}" cy="{c}" r="20"'
    if kind == "square":
        return 'rect x="13" y="13" width="38" height="38" rx="3"'
    if kind == "triangle":
        pts = [(c, 9), (c + 23, 51), (c - 23, 51)]
    else:  # five-pointed star, points long enough to read as spikes when small
        pts = []
        for i in range(10):
            r = 25 if i % 2 == 0 else 11
            a = math.radians(-90 + 36 * i)
            pts.append((c + r * math.cos(a), c + 3 + r * math.sin(a)))
    return 'polygon points="' + " ".join(f"{x:.1f},{y:.1f}" for x, y in pts) + '"'


def svg(kind, fill):
    body = outline(kind)
    # A white halo first, so the badge reads on its own line colour and on the grass alike.
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">\n'
            f'  <{body} fill="#ffffff" stroke="#ffffff" stroke-width="12" stroke-linejoin="round"/>\n'
            f'  <{body} fill="{fill}" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>\n'
            f'</svg>\n')


def switch_icon(on):
    """The menu's switch for the shapes, in the look of the sound and music switches: a round
    blue button showing a circle, a square and a triangle; struck through in red when off."""
    marks = ('<circle cx="42" cy="44" r="13" fill="#ffffff" stroke="#2b2d42" stroke-width="4"/>\n'
             '  <rect x="66" y="31" width="26" height="26" rx="2" fill="#ffffff" stroke="#2b2d42" stroke-width="4"/>\n'
             '  <polygon points="60,62 76,88 44,88" fill="#ffffff" stroke="#2b2d42" stroke-width="4" stroke-linejoin="round"/>')
    strike = ('' if on else
              '\n  <path d="M28,28 L92,92" fill="none" stroke="#2b2d42" stroke-width="16" stroke-linecap="round"/>'
              '\n  <path d="M28,28 L92,92" fill="none" stroke="#e84855" stroke-width="9" stroke-linecap="round"/>')
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120" viewBox="0 0 120 120">\n'
            '  <defs>\n    <linearGradient id="g" x1="0" y1="0" x2="0" y2="1">\n'
            '      <stop offset="0" stop-color="#86b1f2"/>\n      <stop offset="1" stop-color="#3d7be0"/>\n'
            '    </linearGradient>\n  </defs>\n'
            '  <circle cx="60" cy="61" r="52" fill="#2656a8" stroke="#2b2d42" stroke-width="4"/>\n'
            '  <circle cx="60" cy="56" r="52" fill="url(#g)" stroke="#2b2d42" stroke-width="4"/>\n'
            f'  {marks}{strike}\n</svg>\n')


def main():
    os.makedirs(OUT, exist_ok=True)
    for colour, (kind, fill) in SHAPES.items():
        with open(os.path.join(OUT, f"{colour}.svg"), "w") as f:
            f.write(svg(kind, fill))
    for on in (True, False):
        with open(os.path.join(ROOT, "resources", "Art", "UI", f"shapes_{'on' if on else 'off'}.svg"), "w") as f:
            f.write(switch_icon(on))


if __name__ == "__main__":
    main()
