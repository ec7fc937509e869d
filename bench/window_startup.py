#!/usr/bin/env python3
"""Cold start to the first presented frame of the game's window, against a plain window-and-present
program (bench_plain_window) on the same display, as whole processes started in turn.

The plain program runs twice per round: as the game presents (a window surface without a GL stack)
and with SDL's default surface (--sdl-default: on X11 an accelerated renderer, which without a GPU
is a software GL stack). Each program prints the moment of its first present (the game under --verbose); the time from just
before the process is started to that moment is its cold start. Runs alternate game, plain, game...
so all see the same machine; the figures are medians, with the ratio of medians and the median
of the pairwise ratios. The whole-process wall time (to exit) and peak resident memory come along.

  xvfb-run -a -s "-screen 0 1280x1024x24" bench/window_startup.py --runs 20

With --before OTHER_BUILD/fourpaths that game runs in every round too (before the others), so a
change is measured against the yardstick and against the build before it on the same machine.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

STAMP = re.compile(r"first frame presented at (\d+\.\d+) s")


def run_once(cmd):
    """(seconds to the first present, seconds to exit, peak RSS in MiB) of one run."""
    start = time.time()
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    err = proc.stderr.read()
    _, status, usage = os.wait4(proc.pid, 0)
    end = time.time()
    proc.returncode = os.waitstatus_to_exitcode(status)
    found = STAMP.search(err)
    if proc.returncode != 0 or not found:
        sys.exit(f"window_startup: {cmd[0]} exited with {proc.returncode} and no first-present line:\n{err[-2000:]}")
    return float(found.group(1)) - start, end - start, usage.ru_maxrss / 1024


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--runs", type=int, default=15, help="runs of each program (default 15)")
    ap.add_argument("--game", default=os.path.join(root, "build/dev/fourpaths"))
    ap.add_argument("--before", help="another build of the game, run in every round too")
    ap.add_argument("--plain", default=os.path.join(root, "build/dev/bench/bench_plain_window"))
    ap.add_argument("--fresh-data", action="store_true",
                    help="a new data directory for every game run (no rasters cached on disk by an earlier run)")
    ap.add_argument("game_args", nargs="*", help="more options for the game (after --)")
    args = ap.parse_args()
    if not os.environ.get("DISPLAY") and not os.environ.get("WAYLAND_DISPLAY"):
        sys.exit('window_startup: no display; run it under xvfb-run -a -s "-screen 0 1280x1024x24"')

    with tempfile.TemporaryDirectory(prefix="fp-window-startup-") as tmp:
        def game_cmd(i, binary=args.game, tag=""):
            data = os.path.join(tmp, f"data{tag}{i}" if args.fresh_data else f"data{tag}")
            return [binary, "--frames", "1", "--verbose", "--data-dir", data] + args.game_args

        run_once(game_cmd(-1))  # warm-up: the disk cache, and the data directory when it is kept
        if args.before:
            run_once(game_cmd(-1, args.before, "before"))
        run_once([args.plain])
        game, plain, default, before = [], [], [], []
        for i in range(args.runs):
            if args.before:
                before.append(run_once(game_cmd(i, args.before, "before")))
            game.append(run_once(game_cmd(i)))
            plain.append(run_once([args.plain]))
            default.append(run_once([args.plain, "--sdl-default"]))

    def med(rows, k):
        return statistics.median(r[k] for r in rows)

    def spread(rows, k, scale=1000):
        values = sorted(r[k] * scale for r in rows)
        return f"{statistics.median(values):7.1f} (min {values[0]:.1f}, max {values[-1]:.1f})"

    load = os.getloadavg()[0]
    print(f"{args.runs} runs each, load average {load:.1f}, {os.cpu_count()} cores")
    print(f"first present, ms     game {spread(game, 0)}   plain {spread(plain, 0)}   "
          f"plain, SDL's default surface {spread(default, 0)}")
    print(f"whole process, ms     game {spread(game, 1)}   plain {spread(plain, 1)}   "
          f"plain, SDL's default surface {spread(default, 1)}")
    print(f"peak resident, MiB    game {med(game, 2):7.1f}   plain {med(plain, 2):7.1f}   "
          f"plain, SDL's default surface {med(default, 2):7.1f}")
    games = [("game", game)] + ([("before", before)] if before else [])
    if before:
        print(f"first present, ms     before {spread(before, 0)}   whole process {spread(before, 1)}   "
              f"peak resident {med(before, 2):.1f} MiB")
    for label, runs in games:
        for name, rows in (("plain", plain), ("plain, SDL's default surface", default)):
            pairs = [g[0] / p[0] for g, p in zip(runs, rows)]
            print(f"first present, {label} / {name}: {med(runs, 0) / med(rows, 0):.2f} (medians), "
                  f"{statistics.median(pairs):.2f} (median of pairs, min {min(pairs):.2f}, max {max(pairs):.2f})")


if __name__ == "__main__":
    main()
