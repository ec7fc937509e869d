#!/usr/bin/env python3
"""Peak resident memory of a headless play of levels 1 to 12 in one process, with and without
screenshots read, and where it goes. Run from the repository root after building:
    python3 bench/headless_memory.py                       # build/dev/fourpaths, 5 runs each
    python3 bench/headless_memory.py -n 9 --binary A --binary B   # side by side, runs interleaved
Each run plays tools/play_levels_script.py's script on a fresh data directory (ads off, so no
interstitial pauses the play). The figure is the process's peak RSS (VmHWM, the same as
/usr/bin/time's %M); the breakdown is the "memory" answer after level 12: anonymous and file pages,
the heap, the raster cache and the largest mappings."""
import argparse, json, os, statistics, subprocess, sys, tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def script(path, screenshots):
    args = [sys.executable, os.path.join(ROOT, "tools/play_levels_script.py"), "--memory"]
    if screenshots:
        args += ["--screenshots", screenshots]
    with open(path, "w") as f:
        subprocess.run(args, check=True, stdout=f)
    # The last level's answer lists the largest mappings too.
    lines = open(path).read().splitlines()
    last = max(i for i, l in enumerate(lines) if '"memory"' in l)
    lines[last] = json.dumps({"cmd": "memory", "mappings": 12})
    open(path, "w").write("\n".join(lines) + "\n")


def run(binary, script_file):
    with tempfile.TemporaryDirectory() as data:
        out = subprocess.run([binary, "--headless", "--offline", "--script", script_file, "--level", "1",
                              "--data-dir", data], capture_output=True, text=True)
    answers = [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]
    failed = [a for a in answers if not a.get("ok")]
    if out.returncode != 0 or failed:
        sys.exit(f"{binary}: the play failed (exit {out.returncode}): {failed[:2]}")
    memory = [a for a in answers if a["cmd"] == "memory"]
    won = [a for a in answers if a["cmd"] == "setting"][-1]["value"]
    if won != 12:
        sys.exit(f"{binary}: Unlock_Levels is {won} after the play, expected 12")
    return memory[-1]


def mib(kib):
    return f"{kib / 1024:.1f}"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--binary", action="append", help="fourpaths binary (repeat to compare; default build/dev)")
    ap.add_argument("-n", type=int, default=5, help="runs per binary and case (default 5)")
    args = ap.parse_args()
    binaries = args.binary or [os.path.join(ROOT, "build/dev/fourpaths")]
    with tempfile.TemporaryDirectory() as tmp:
        cases = {"no screenshots": os.path.join(tmp, "plain.jsonl"), "36 screenshots": os.path.join(tmp, "shots.jsonl")}
        shots = os.path.join(tmp, "shots")
        os.makedirs(shots)
        script(cases["no screenshots"], None)
        script(cases["36 screenshots"], shots)
        for case, file in cases.items():
            results = {b: [] for b in binaries}
            for _ in range(args.n):  # interleaved, so load changes touch every binary alike
                for b in binaries:
                    results[b].append(run(b, file))
            print(f"## {case}: peak RSS over {args.n} runs (MiB)")
            for b, rs in results.items():
                peaks = sorted(r["peak_kib"] for r in rs)
                last = rs[len(rs) // 2]
                print(f"{b}: median {mib(statistics.median(peaks))} (min {mib(peaks[0])}, max {mib(peaks[-1])})")
                print(f"  after level 12: rss {mib(last['rss_kib'])}, anon {mib(last['anon_kib'])}, "
                      f"file {mib(last['file_kib'])}; heap in use {last['heap_in_use'] / 2**20:.1f} "
                      f"(of it mmap-ed {last['heap_mapped'] / 2**20:.1f}), heap free {last['heap_free'] / 2**20:.1f}; "
                      f"raster cache {last['raster_cache']['bytes'] / 2**20:.1f} in {last['raster_cache']['entries']} entries")
                print("  largest mappings: " + ", ".join(
                    f"{os.path.basename(m['name'])} {mib(m['rss_kib'])}" for m in last.get("mappings", [])))


if __name__ == "__main__":
    main()
