#!/usr/bin/env python3
"""Resident memory and CPU use of the game's window, as a player leaves it: started with a fresh
data directory, left alone for --seconds (the splash, then the menu), then closed. Prints per run
the resident set at the end (VmRSS), its peak (VmHWM) and the CPU used over the second half of
the run (idle in the menu, in % of one core); then the medians.

  xvfb-run -a -s "-screen 0 1280x1024x24" bench/window_memory.py --runs 3
  bench/window_memory.py -- --level 12      # options after -- go to the game
"""
import argparse
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time


def status_kib(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def run_once(cmd, seconds):
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    time.sleep(seconds / 2)
    if proc.poll() is not None:
        sys.exit(f"window_memory: the game ended early ({proc.returncode}):\n{proc.stderr.read()[-2000:]}")
    ticks, t = cpu_ticks(proc.pid), time.monotonic()
    time.sleep(seconds / 2)
    cpu = (cpu_ticks(proc.pid) - ticks) / os.sysconf("SC_CLK_TCK") / (time.monotonic() - t) * 100
    rss, hwm = status_kib(proc.pid, "VmRSS") / 1024, status_kib(proc.pid, "VmHWM") / 1024
    proc.send_signal(signal.SIGTERM)
    proc.communicate(timeout=30)
    return rss, hwm, cpu


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--runs", type=int, default=3, help="runs (default 3)")
    ap.add_argument("--seconds", type=float, default=10, help="how long each run is left alone (default 10)")
    ap.add_argument("--game", default=os.path.join(root, "build/dev/fourpaths"))
    ap.add_argument("game_args", nargs="*", help="more options for the game (after --)")
    args = ap.parse_args()
    if not os.environ.get("DISPLAY") and not os.environ.get("WAYLAND_DISPLAY"):
        sys.exit('window_memory: no display; run it under xvfb-run -a -s "-screen 0 1280x1024x24"')
    rows = []
    with tempfile.TemporaryDirectory(prefix="fp-window-memory-") as tmp:
        for i in range(args.runs):
            cmd = [args.game, "--data-dir", os.path.join(tmp, f"data{i}")] + args.game_args
            rows.append(run_once(cmd, args.seconds))
            print(f"run {i + 1}: resident {rows[-1][0]:.1f} MiB, peak {rows[-1][1]:.1f} MiB, "
                  f"cpu {rows[-1][2]:.1f} % of a core")
    med = [statistics.median(r[k] for r in rows) for k in range(3)]
    print(f"median of {args.runs} ({args.seconds:g} s each, load average {os.getloadavg()[0]:.1f}): "
          f"resident {med[0]:.1f} MiB, peak {med[1]:.1f} MiB, cpu {med[2]:.1f} % of a core")


if __name__ == "__main__":
    main()
