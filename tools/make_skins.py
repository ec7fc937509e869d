#!/usr/bin/env python3
"""Writes the shop's extra skins: walker parts (Art/Characters/<Colour> <n>/) and house sprites
(Slicing/House/<Colour> <n>.svg) for skins 3 to 6 in the four colours, in the style of skins 1
and 2 (docs/art.md), plus the shop tile frames. Run from the repository root:
    python3 tools/make_skins.py
Walker templates for every skin are written by tools/make_levels.py."""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RES = os.path.join(ROOT, "resources")
OUTLINE = "#2b2d42"
# colour: (main, lighter, darker), as in docs/art.md
PALETTE = {
    "Green": ("#3cb371", "#7bd9a2", "#24824f"),
    "Blue": ("#3d7be0", "#86b1f2", "#2656a8"),
    "Pink": ("#ee5fa7", "#f79bca", "#c23b80"),
    "Yellow": ("#f5c518", "#fce27a", "#c99806"),
}
FIRST_NEW_SKIN, LAST_SKIN = 3, 6


def shape(tag, sw=3, **attrs):
    """One SVG element outlined `sw` wide (0: no outline); attribute names use _ for -."""
    a = {k.replace("_", "-"): v for k, v in attrs.items()}
    if sw:
        a.setdefault("stroke", OUTLINE)
        a["stroke-width"] = str(sw)
        a["stroke-linejoin"] = "round"
        a["stroke-linecap"] = "round"
    return f"<{tag} " + " ".join(f'{k}="{v}"' for k, v in a.items()) + "/>"


def line(d, colour, width=3, opacity=None):
    o = f' stroke-opacity="{opacity}"' if opacity is not None else ""
    return f'<path d="{d}" fill="none" stroke="{colour}"{o} stroke-width="{width}" stroke-linecap="round"/>'


def svg(w, h, body):
    inner = "\n".join("  " + e for e in body)
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" version="1.1" '
            f'width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{inner}\n</svg>\n')


def write(rel, text):
    path = os.path.join(RES, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


# ---- walkers --------------------------------------------------------------------------------

def face(skin):
    """Neck, head, ear, nose and face, facing left (head.svg coordinates, 80x80)."""
    return [
        shape("path", d="M33,66 L33,78 L49,78 L49,66 Z", fill=skin),
        shape("circle", cx=40, cy=44, r=28, fill=skin),
        shape("circle", cx=63, cy=47, r=7, fill=skin),
        shape("path", d="M13,47 Q7,51 12,55", fill=skin),
        shape("ellipse", cx=23, cy=44, rx=5, ry=6.5, fill="#ffffff"),
        shape("ellipse", cx=38, cy=44, rx=5, ry=6.5, fill="#ffffff"),
        shape("circle", 0, cx=21.5, cy=45, r=3, fill=OUTLINE),
        shape("circle", 0, cx=36.5, cy=45, r=3, fill=OUTLINE),
        shape("circle", 0, cx=20.6, cy=43.8, r=1, fill="#ffffff"),
        shape("circle", 0, cx=35.6, cy=43.8, r=1, fill="#ffffff"),
        line("M18,58 Q25,65 33,58", OUTLINE),
        shape("circle", 0, cx=46, cy=55, r=4.5, fill="#ff7f9f", fill_opacity=0.45),
    ]


TORSO = "M26,16 Q28,10 38,10 L52,10 Q62,10 64,16 L70,80 Q70,90 60,90 L30,90 Q20,90 20,80 Z"
HIPS = "M24,84 L66,84 L68,102 Q68,106 64,106 L26,106 Q22,106 22,102 Z"


def band(y0, y1):
    """A strip across the torso between two heights, following its slanted sides."""
    def left(y): return 26 - 6 * (y - 16) / 64
    def right(y): return 64 + 6 * (y - 16) / 64
    return f"M{left(y0):.1f},{y0} L{right(y0):.1f},{y0} L{right(y1):.1f},{y1} L{left(y1):.1f},{y1} Z"


def leg(trousers, shoe, sole="#ffffff", skin=None):
    """One leg with shoe (24x40); with `skin` the trousers stop short (shorts) over a bare leg."""
    parts = []
    if skin:
        parts += [shape("path", d="M7,2 L17,2 L17,28 L7,28 Z", fill=skin),
                  shape("path", d="M5,2 L19,2 L19,12 L5,12 Z", fill=trousers),
                  shape("path", d="M7,22 L17,22 L17,28 L7,28 Z", fill="#ffffff")]
    else:
        parts.append(shape("path", d="M6,2 L18,2 L18,30 L6,30 Z", fill=trousers))
    parts += [shape("path", d="M2,36 Q2,28 10,28 L18,28 Q21,28 21,32 L21,36 Z", fill=shoe),
              shape("path", d="M2,36 L21,36 L21,38 L2,38 Z", fill=sole)]
    return parts


def arm(sleeve, skin, cuff, long_sleeve=False):
    """The near-side arm with hand (20x40)."""
    if long_sleeve:
        return [shape("circle", cx=10, cy=32, r=6, fill=skin),
                shape("path", d="M3,8 Q3,2 10,2 Q17,2 17,8 L17,28 L3,28 Z", fill=sleeve),
                line("M3,25 L17,25", cuff)]
    return [shape("path", d="M6,14 L6,30 L14,30 L14,14 Z", fill=skin),
            shape("circle", cx=10, cy=32, r=6, fill=skin),
            shape("path", d="M3,8 Q3,2 10,2 Q17,2 17,8 L17,18 L3,18 Z", fill=sleeve),
            line("M3,15 L17,15", cuff)]


def skin3(main, light, dark):
    """Bobble hat, striped jumper, grey trousers."""
    skin = "#f2c39a"
    head = [shape("path", d="M60,28 Q72,36 68,52 Q62,44 58,40 Z", fill="#8a5a32")] + face(skin) + [
        shape("path", d="M12,36 Q12,8 40,8 Q68,8 68,36 Z", fill=main),
        line("M26,12 L24,32 M40,9 L40,32 M54,12 L56,32", dark, 2.5, 0.6),
        shape("path", d="M9,31 Q40,25 71,31 L71,40 Q40,34 9,40 Z", fill=light),
        shape("circle", cx=40, cy=7, r=6.5, fill="#ffffff")]
    body = [shape("path", d=HIPS, fill="#6d7280"), shape("path", d=TORSO, fill=main),
            shape("path", 0, d=band(40, 48), fill="#ffffff"), shape("path", 0, d=band(62, 70), fill="#ffffff"),
            shape("path", d="M37,11 Q45,20 53,11", fill=skin),
            shape("path", d="M20,82 L70,82 L70,90 L20,90 Z", fill=dark)]
    return head, body, leg("#6d7280", dark), arm(main, skin, "#ffffff", True)


def skin4(main, light, dark):
    """Curly hair, dungarees over a white shirt."""
    skin = "#c98b5e"
    curls = [(16, 32, 8), (22, 22, 9), (33, 16, 9), (45, 15, 9), (56, 20, 9), (64, 30, 8), (67, 40, 6)]
    head = face(skin) + [shape("circle", cx=x, cy=y, r=r, fill="#2e1e14") for x, y, r in curls] + [
        line("M28,20 Q33,17 38,19", "#ffffff", 2, 0.35)]
    body = [shape("path", d=HIPS, fill=main), shape("path", d=TORSO, fill="#ffffff"),
            shape("path", d="M37,11 Q45,20 53,11", fill=skin),
            shape("path", d="M30,42 L60,42 L63,86 L27,86 Z", fill=main),
            shape("path", d="M36,50 L54,50 L54,62 L36,62 Z", fill=light),
            line("M30,42 L30,14 M60,42 L60,14", main, 5),
            shape("circle", cx=31, cy=44, r=3, fill="#ffc83d"), shape("circle", cx=59, cy=44, r=3, fill="#ffc83d")]
    return head, body, leg(main, "#5a3825", "#ffffff"), arm("#ffffff", skin, light)


def skin5(main, light, dark):
    """Sun hat, polo shirt, shorts."""
    skin = "#ffd3ad"
    shorts = "#e0c48c"
    head = [shape("path", d="M58,30 Q70,38 66,50 Q60,42 56,40 Z", fill="#e0a040")] + face(skin) + [
        shape("ellipse", cx=40, cy=31, rx=38, ry=8, fill=light),
        shape("path", d="M18,31 Q18,6 40,6 Q62,6 62,31 Z", fill=main),
        shape("path", d="M18,24 L62,24 L62,31 L18,31 Z", fill=dark),
        line("M28,12 Q36,8 44,9", "#ffffff", 3, 0.5)]
    body = [shape("path", d=HIPS, fill=shorts), shape("path", d=TORSO, fill=main),
            shape("path", d="M34,10 L45,22 L40,26 Z", fill="#ffffff"),
            shape("path", d="M56,10 L45,22 L50,26 Z", fill="#ffffff"),
            line("M45,22 L45,40", dark, 2.5),
            shape("circle", 0, cx=45, cy=30, r=2, fill="#ffffff"), shape("circle", 0, cx=45, cy=37, r=2, fill="#ffffff"),
            shape("path", d="M20,82 L70,82 L70,90 L20,90 Z", fill=light)]
    return head, body, leg(shorts, dark, "#ffffff", skin=skin), arm(main, skin, "#ffffff")


def skin6(main, light, dark):
    """Headphones, zip jacket, dark trousers."""
    skin = "#f2c39a"
    head = face(skin) + [
        shape("path", d="M12,38 Q10,12 40,12 Q68,12 68,38 L62,30 L56,34 L50,26 L42,32 L34,24 L26,32 L18,26 Z",
              fill="#3b2a20"),
        '<path d="M14,40 Q14,4 48,6 Q72,10 70,40" fill="none" stroke="#2b2d42" stroke-width="7" stroke-linecap="round"/>',
        '<path d="M14,40 Q14,4 48,6 Q72,10 70,40" fill="none" stroke="' + dark + '" stroke-width="3" stroke-linecap="round"/>',
        shape("ellipse", cx=66, cy=45, rx=8, ry=11, fill=main),
        shape("ellipse", 0, cx=66, cy=45, rx=3.5, ry=6, fill=light)]
    body = [shape("path", d="M34,8 Q45,0 58,6 Q70,12 66,26 L50,18 Z", fill=dark),
            shape("path", d=HIPS, fill="#2f3552"), shape("path", d=TORSO, fill=main),
            shape("path", d="M37,11 Q45,20 53,11", fill=skin),
            line("M45,18 L45,86", "#ffffff", 2.5),
            shape("path", d="M26,60 L38,60 L38,74 L25,74 Z", fill=light),
            shape("path", d="M20,82 L70,82 L70,90 L20,90 Z", fill=dark)]
    return head, body, leg("#2f3552", "#ffffff", main), arm(main, skin, dark, True)


SKINS = {3: (skin3, "bobble hat, striped jumper, grey trousers"),
         4: (skin4, "curly hair, dungarees over a white shirt"),
         5: (skin5, "sun hat, polo shirt, shorts"),
         6: (skin6, "headphones, zip jacket, dark trousers")}


def full(head, body, leg_parts, arm_parts):
    """The assembled figure at 0.9 scale, mid-stride, with a ground shadow (120x180)."""
    def group(transform, parts):
        t = f' transform="{transform}"' if transform else ""
        return f"<g{t}>" + "".join(parts) + "</g>"
    return [shape("ellipse", 0, cx=60, cy=174, rx=34, ry=5, fill="#000000", fill_opacity=0.15),
            '<g transform="translate(19.5,56) scale(0.9)">' +
            group("translate(43,92) rotate(-14,12,4)", leg_parts) + group("translate(23,92) rotate(14,12,4)", leg_parts) +
            group("", body) + group("translate(5,-60)", head) + group("translate(40,18) rotate(-12,10,6)", arm_parts) +
            "</g>"]


def make_walkers():
    for colour, (main, light, dark) in PALETTE.items():
        for n, (make, _) in SKINS.items():
            head, body, leg_parts, arm_parts = make(main, light, dark)
            folder = f"Art/Characters/{colour} {n}"
            write(f"{folder}/head.svg", svg(80, 80, head))
            write(f"{folder}/body.svg", svg(90, 110, body))
            write(f"{folder}/leg.svg", svg(24, 40, leg_parts))
            write(f"{folder}/arm.svg", svg(20, 40, arm_parts))
            write(f"{folder}/full.svg", svg(120, 180, full(head, body, leg_parts, arm_parts)))


# ---- houses ---------------------------------------------------------------------------------

def window(x, y, w=34, h=34):
    box = f"M{x},{y} L{x + w},{y} L{x + w},{y + h} L{x},{y + h} Z"
    return [shape("path", 4, d=box, fill="#bfe9ff"),
            f'<path d="M{x + w / 2},{y} L{x + w / 2},{y + h} M{x},{y + h / 2} L{x + w},{y + h / 2}" fill="none" '
            f'stroke="#ffffff" stroke-width="3"/>',
            shape("path", 4, d=box, fill="none")]


def round_window(cx, cy, r):
    return [shape("circle", 4, cx=cx, cy=cy, r=r, fill="#bfe9ff"),
            f'<path d="M{cx},{cy - r} L{cx},{cy + r} M{cx - r},{cy} L{cx + r},{cy}" fill="none" stroke="#ffffff" '
            f'stroke-width="3"/>',
            shape("circle", 4, cx=cx, cy=cy, r=r, fill="none")]


def door(fill="#a8693c", grain="#7d4a26", top=148):
    """The arched door at the bottom centre, where walkers go in, and its step."""
    return [shape("path", 4, d=f"M86,232 L86,{top + 24} Q86,{top} 110,{top} Q134,{top} 134,{top + 24} L134,232 Z",
                  fill=fill),
            line(f"M98,{top + 12} L98,222 M110,{top + 4} L110,222 M122,{top + 12} L122,222", grain, 2.5),
            shape("circle", cx=125, cy=top + 46, r=3.5, fill="#ffc83d"),
            shape("path", d="M78,230 L142,230 L142,238 L78,238 Z", fill="#c9c3b8")]


def shadow(rx=100):
    return shape("ellipse", 0, cx=110, cy=234, rx=rx, ry=6, fill="#000000", fill_opacity=0.15)


def house3(main, light, dark):
    """Corner shop: flat roof with a sign, striped awning over the windows."""
    stripes = "".join(f"M{x},118 L{x + 14},118 L{x + 14},140 L{x},140 Z " for x in range(24, 196, 28))
    return [shadow(),
            shape("path", 4, d="M28,80 L192,80 L192,226 Q192,232 186,232 L34,232 Q28,232 28,226 Z", fill="#fff1d6"),
            shape("path", 4, d="M18,58 L202,58 L202,84 L18,84 Z", fill=dark),
            shape("path", 3, d="M60,30 L160,30 L160,60 L60,60 Z", fill=light),
            line("M78,45 L142,45", "#ffffff", 6, 0.8),
            shape("path", 4, d="M20,112 L200,112 L200,140 L20,140 Z", fill="#ffffff"),
            f'<path d="{stripes}" fill="{main}"/>',
            shape("path", 4, d="M20,112 L200,112 L200,140 L20,140 Z", fill="none"),
            line("M22,140 Q29,150 36,140 Q43,150 50,140 Q57,150 64,140 Q71,150 78,140 M142,140 Q149,150 156,140 "
                 "Q163,150 170,140 Q177,150 184,140 Q191,150 198,140", OUTLINE, 3)]\
        + window(40, 156, 36, 40) + window(144, 156, 36, 40) + door(main, dark, 156)


def house4(main, light, dark):
    """Round tower with a pointed roof and a flag."""
    return [shadow(80),
            shape("path", 4, d="M44,100 L176,100 L180,226 Q180,232 174,232 L46,232 Q40,232 40,226 Z", fill=light),
            line("M44,140 Q110,150 178,140 M42,184 Q110,194 178,184", dark, 3, 0.45),
            line("M110,20 L110,2", OUTLINE, 3),
            shape("path", 3, d="M110,2 L134,9 L110,16 Z", fill="#e84855"),
            shape("path", 4, d="M26,112 L110,16 L194,112 Q196,118 188,118 L32,118 Q24,118 26,112 Z", fill=main),
            line("M54,104 L110,34", "#ffffff", 4, 0.35),
            line("M40,92 L180,92 M62,66 L158,66", OUTLINE, 3, 0.35)]\
        + round_window(70, 150, 13) + round_window(150, 150, 13) + door(dark, OUTLINE, 150)


def house5(main, light, dark):
    """Log cabin: timber walls, a roof in the colour, a stone chimney."""
    logs = [line(f"M32,{y} L188,{y}", "#7d4a26", 3) for y in range(124, 232, 16)]
    ends = [shape("circle", 3, cx=x, cy=y, r=6, fill="#d9a066") for x in (30, 190) for y in range(120, 232, 16)]
    return [shadow(),
            shape("path", 4, d="M150,28 L176,28 L176,96 L150,96 Z", fill="#9aa0a8"),
            line("M150,48 L176,48 M150,70 L176,70 M163,28 L163,48 M157,48 L157,70 M169,70 L169,96", OUTLINE, 2, 0.4),
            shape("path", 4, d="M30,108 L190,108 L190,232 L30,232 Z", fill="#b97a45")] + logs + ends + [
            shape("path", 4, d="M8,116 L110,28 L212,116 Q214,122 206,122 L14,122 Q6,122 8,116 Z", fill=main),
            shape("path", 0, d="M22,112 L110,38 L198,112 Z", fill=dark, fill_opacity=0.35),
            line("M40,104 L110,44", "#ffffff", 4, 0.35),
            shape("circle", 4, cx=110, cy=84, r=13, fill=light)]\
        + window(44, 150) + window(142, 150) + door("#8a5a32", "#5e3a1e", 150)


def house6(main, light, dark):
    """Barn: gambrel roof, white trim, hay door under the ridge."""
    return [shadow(),
            shape("path", 4, d="M26,110 L46,48 L110,20 L174,48 L194,110 L194,226 Q194,232 188,232 L32,232 Q26,232 26,226 Z",
                  fill=main),
            shape("path", 4, d="M18,116 L40,44 L110,12 L180,44 L202,116", fill="none"),
            line("M20,114 L42,46 L110,15 L178,46 L200,114", "#ffffff", 5),
            line("M30,150 L190,150", dark, 3, 0.5),
            shape("path", 4, d="M90,56 L130,56 L130,92 L90,92 Z", fill="#ffffff"),
            line("M90,56 L130,92 M130,56 L90,92", main, 4),
            shape("path", 4, d="M82,232 L82,176 Q82,146 110,146 Q138,146 138,176 L138,232 Z", fill="#ffffff"),
            shape("path", 3, d="M90,230 L90,178 Q90,154 110,154 Q130,154 130,178 L130,230 Z", fill=light),
            line("M92,174 L128,226 M128,174 L92,226", "#ffffff", 5),
            shape("circle", cx=124, cy=200, r=3.5, fill="#ffc83d"),
            shape("path", d="M74,230 L146,230 L146,238 L74,238 Z", fill="#c9c3b8")]\
        + window(40, 164, 30, 30) + window(150, 164, 30, 30)


HOUSES = {3: (house3, "corner shop (flat roof with a sign, striped awning)"),
          4: (house4, "round tower (pointed roof in the colour, a red flag)"),
          5: (house5, "log cabin (timber walls, roof in the colour, stone chimney)"),
          6: (house6, "barn (gambrel roof in the colour with white trim, hay door)")}


def make_houses():
    for colour, (main, light, dark) in PALETTE.items():
        for n, (make, _) in HOUSES.items():
            write(f"Slicing/House/{colour} {n}.svg", svg(220, 240, make(main, light, dark)))


# ---- shop tiles -----------------------------------------------------------------------------

def tile(border, inner, ring=None):
    body = [shape("path", 0, d="M14,20 Q14,10 24,10 L216,10 Q226,10 226,20 L226,226 Q226,236 216,236 L24,236 "
                                 "Q14,236 14,226 Z", fill="#000000", fill_opacity=0.12),
            shape("path", 6, d="M8,16 Q8,6 18,6 L222,6 Q232,6 232,16 L232,218 Q232,228 222,228 L18,228 Q8,228 8,218 Z",
                  fill="#ffffff", stroke=border),
            shape("path", 0, d="M22,28 Q22,20 30,20 L210,20 Q218,20 218,28 L218,206 Q218,214 210,214 L30,214 "
                                 "Q22,214 22,206 Z", fill=inner)]
    if ring:
        body.append(shape("circle", 4, cx=206, cy=28, r=18, fill=ring, stroke=OUTLINE))
        body.append(line("M197,28 L204,35 L216,21", "#ffffff", 5))
    return svg(240, 240, body)


def lock_badge():
    """A locked skin: a padlock on a dark translucent disc (140x140)."""
    return svg(140, 140, [
        shape("circle", 0, cx=70, cy=70, r=66, fill="#2b2d42", fill_opacity=0.55),
        '<path d="M50,64 L50,50 Q50,30 70,30 Q90,30 90,50 L90,64" fill="none" stroke="#2b2d42" stroke-width="16" '
        'stroke-linecap="round"/>',
        '<path d="M50,64 L50,50 Q50,30 70,30 Q90,30 90,50 L90,64" fill="none" stroke="#e3e6ec" stroke-width="9" '
        'stroke-linecap="round"/>',
        shape("path", 4, d="M40,62 L100,62 Q106,62 106,68 L106,104 Q106,110 100,110 L40,110 Q34,110 34,104 L34,68 "
                           "Q34,62 40,62 Z", fill="#ffc83d"),
        shape("path", 0, d="M40,66 L100,66 L100,76 L40,76 Z", fill="#ffe07a"),
        shape("circle", 0, cx=70, cy=82, r=7, fill=OUTLINE),
        shape("path", 0, d="M66,84 L74,84 L73,98 L67,98 Z", fill=OUTLINE)])


def make_tiles():
    write("Art/UI/lock_badge.svg", lock_badge())
    write("Art/UI/shop_item_owned.svg", tile("#3d7be0", "#eaf2ff"))
    write("Art/UI/shop_item_selected.svg", tile("#3cb371", "#e6f7ed", ring="#3cb371"))
    write("Art/UI/shop_item_locked.svg", tile("#8a93a6", "#e3e6ec"))


if __name__ == "__main__":
    make_walkers()
    make_houses()
    make_tiles()
    print(f"wrote walker and house skins {FIRST_NEW_SKIN} to {LAST_SKIN} in four colours and the shop tiles")
