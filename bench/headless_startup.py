#!/usr/bin/env python3
"""Headless cold start as whole processes: `--help`, `--headless --frames 1` with an empty data
directory (a new one each run) and with a warm one (kept from the run before), and
`--frames 1 --screenshot` of the menu (flat) and of level 12 (its art rasterised). With --before BINARY the same runs are made with a second build in
turn (A B A B ...), so both see the same machine. Figures are medians of wall time (start to exit)
and of CPU time (user + system of the process), with the shared libraries each run loads (at start
and later through dlopen, from the loader's own list).

  bench/headless_startup.py --runs 20
  bench/headless_startup.py --runs 20 --before /tmp/main-build/fourpaths
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time


def run_once(cmd):
    """(wall seconds, cpu seconds) of one run; its output is thrown away."""
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"headless_startup: {' '.join(cmd)} failed")
    return wall, usage.ru_utime + usage.ru_stime


def libraries(cmd):
    """Shared libraries the run loads, by the loader's own account (LD_DEBUG=files)."""
    env = dict(os.environ, LD_DEBUG="files")
    err = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=env).stderr
    return len({line.split("file=")[1].split()[0] for line in err.splitlines() if "file=" in line})


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--runs", type=int, default=15, help="runs of each case and build (default 15)")
    ap.add_argument("--game", default=os.path.join(root, "build/dev/fourpaths"))
    ap.add_argument("--before", help="a second build to measure in turn with --game")
    args = ap.parse_args()
    builds = [("now", args.game)] + ([("before", args.before)] if args.before else [])

    with tempfile.TemporaryDirectory(prefix="fp-headless-startup-") as tmp:
        def cases(binary, tag):
            warm = os.path.join(tmp, f"warm-{tag}")
            empty = os.path.join(tmp, f"empty-{tag}")
            shot = os.path.join(tmp, f"shot-{tag}.png")
            content = ["--content", root]
            return {
                "--help": ([binary, "--help"], None),
                "--frames 1, empty data dir": ([binary, "--headless", "--frames", "1", "--data-dir", empty] + content, empty),
                "--frames 1, warm data dir": ([binary, "--headless", "--frames", "1", "--data-dir", warm] + content, None),
                "--frames 1 --screenshot": ([binary, "--headless", "--frames", "1", "--data-dir", warm,
                                             "--screenshot", shot] + content, None),
                # The menu's first frame is flat; a level's rasterises its art (the SVG library loads).
                "--level 12 --frames 1 --screenshot": ([binary, "--headless", "--frames", "1", "--level", "12",
                                                        "--data-dir", warm, "--screenshot", shot] + content, None),
            }

        names = list(cases("x", "x"))
        for tag, binary in builds:  # warm-up: the disk cache, and the warm data directories
            for name, (cmd, _) in cases(binary, tag).items():
                run_once(cmd)
        results = {(name, tag): [] for name in names for tag, _ in builds}
        for _ in range(args.runs):
            for name in names:
                for tag, binary in builds:
                    cmd, fresh = cases(binary, tag)[name]
                    if fresh:
                        shutil.rmtree(fresh, ignore_errors=True)
                    results[(name, tag)].append(run_once(cmd))
        load = os.getloadavg()[0]
        print(f"{args.runs} runs each, load average {load:.1f}; medians in ms")
        print(f"{'case':36} {'build':7} {'wall':>7} {'cpu':>7} {'libraries':>9}")
        for name in names:
            for tag, binary in builds:
                walls = [w for w, _ in results[(name, tag)]]
                cpus = [c for _, c in results[(name, tag)]]
                libs = libraries(cases(binary, tag)[name][0])
                print(f"{name:36} {tag:7} {statistics.median(walls) * 1000:7.1f} {statistics.median(cpus) * 1000:7.1f} {libs:9}")


if __name__ == "__main__":
    main()
