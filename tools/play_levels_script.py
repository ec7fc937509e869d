#!/usr/bin/env python3
"""Writes an automation script (docs/automation.md) that plays levels 1 to 12 in one process on the
1080x1920 screen: each walker is dragged along its stored solution (tests/data/levels/solutions.json)
at a finger's pace, the level is won, the level-complete panel's Claim button leads to the next level.
Run from the repository root:
    python3 tools/play_levels_script.py > /tmp/play.jsonl
    build/dev/fourpaths --headless --offline --script /tmp/play.jsonl --level 1 --data-dir "$(mktemp -d)"
Play it --offline: online, the interstitial after level 2 covers level 3, and the script does not
close ads.
With --screenshots DIR every level is also read three times (while drawing, while walking, with the
panel up), so its frames are really drawn; without it nothing is drawn at all. --memory adds a
"memory" line after each level (what the process holds then)."""
import argparse, json, math, os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# On 1080x1920 a level canvas unit is one pixel, the canvas centre at this screen point.
ORIGIN = (540.0, 961.0)
STEP_PX = 14.0  # about 840 px/s at 60 frames a second: the pace the level validator drags at
SETTLE_FRAMES = 12
WALK_SECONDS = 12.0  # the slowest shipped solution is decided well inside this
CLAIM_SECONDS = 4.0  # the gems fly to the counter, then the next level loads


def to_screen(p):
    return (ORIGIN[0] + p[0], ORIGIN[1] + p[1])


def finger_path(points):
    """The points a finger passes along a polyline, at most STEP_PX apart (one per frame)."""
    out = []
    for a, b in zip(points, points[1:]):
        length = math.dist(a, b)
        steps = max(1, math.ceil(length / STEP_PX))
        for s in range(1, steps + 1):
            t = s / steps
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    return out


def cmd(name, **fields):
    return json.dumps({"cmd": name, **fields})


def level_lines(level, screenshots, memory):
    n = level["level"]
    lines = [cmd("scene"), cmd("frames", n=SETTLE_FRAMES), cmd("object", path="UI/Safe Area/Level Badge/Level Text")]
    walkers = [w["solution"] for w in level["walkers"]]
    for i, walker in enumerate(walkers):
        px = [to_screen(p) for p in walker]
        lines.append(cmd("down", x=round(px[0][0], 2), y=round(px[0][1], 2)))
        path = finger_path(px)
        for j, p in enumerate(path):
            lines.append(cmd("move", x=round(p[0], 2), y=round(p[1], 2)))
            if screenshots and i == len(walkers) - 1 and j == len(path) // 2:
                lines.append(cmd("screenshot", file=os.path.join(screenshots, f"level{n:02d}-drawing.png")))
        last = path[-1] if path else px[0]
        lines.append(cmd("up", x=round(last[0], 2), y=round(last[1], 2)))
    if screenshots:
        lines.append(cmd("seconds", s=0.5))
        lines.append(cmd("screenshot", file=os.path.join(screenshots, f"level{n:02d}-walking.png")))
    lines.append(cmd("seconds", s=WALK_SECONDS))
    lines.append(cmd("object", path="UI/Level Complete"))
    if screenshots:
        lines.append(cmd("screenshot", file=os.path.join(screenshots, f"level{n:02d}-complete.png")))
    if memory:
        lines.append(cmd("memory"))
    lines.append(cmd("press", path="UI/Level Complete/Panel/Claim Button"))
    lines.append(cmd("seconds", s=CLAIM_SECONDS))
    return lines


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--solutions", default=os.path.join(ROOT, "tests/data/levels/solutions.json"))
    ap.add_argument("--levels", type=int, default=12, help="play levels 1 to N (default 12)")
    ap.add_argument("--screenshots", metavar="DIR", help="read three frames of every level into DIR")
    ap.add_argument("--memory", action="store_true", help="ask for the process's memory after each level")
    args = ap.parse_args()
    with open(args.solutions) as f:
        levels = {l["level"]: l for l in json.load(f)["levels"]}
    lines = ["# levels 1 to %d, written by tools/play_levels_script.py; start with --level 1" % args.levels]
    for n in range(1, args.levels + 1):
        lines += level_lines(levels[n], args.screenshots, args.memory)
    lines.append(cmd("frames", n=SETTLE_FRAMES))
    lines.append(cmd("setting", key="Unlock_Levels"))
    print("\n".join(lines))


if __name__ == "__main__":
    main()
