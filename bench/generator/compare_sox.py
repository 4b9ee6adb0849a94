#!/usr/bin/env python3
"""Ten minutes of sound per formula beside `sox -n ... synth 600 <type>` for the waveforms sox has.

usage: compare_sox.py <path to generator_bench>
Prints our median time, sox's best of three and the ratio (ours / sox; at most 1.0 is the goal).
"""
import json
import subprocess
import sys
import time

PAIRS = {1: "sine", 10: "square", 9: "sawtooth", 4: "whitenoise"}


def ours(bench):
    out = subprocess.run([bench, "--benchmark_format=json"], check=True, capture_output=True, text=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            formula = int(b["run_name"].split("/")[1])
            times[formula] = b["real_time"] / 1000.0
    return times


def sox(kind):
    best = None
    for _ in range(3):
        t = time.perf_counter()
        subprocess.run(["sox", "-V1", "-r", "44100", "-c", "1", "-n", "-r", "44100", "-c", "1", "-b", "16", "-t", "wav", "/dev/null",
                        "synth", "600", kind, "300"], check=True)
        dt = time.perf_counter() - t
        best = dt if best is None else min(best, dt)
    return best


def main():
    times = ours(sys.argv[1])
    print(f"{'formula':>8} {'ours s':>8} {'sox s':>8} {'ratio':>6}  sox type")
    for f in range(1, 20):
        if f in PAIRS:
            s = sox(PAIRS[f])
            print(f"{f:>8} {times[f]:8.3f} {s:8.3f} {times[f] / s:6.2f}  {PAIRS[f]}")
        else:
            print(f"{f:>8} {times[f]:8.3f} {'-':>8} {'-':>6}")


if __name__ == "__main__":
    main()
