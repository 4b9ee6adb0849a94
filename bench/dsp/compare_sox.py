#!/usr/bin/env python3
"""Side by side on the same machine: our effects (bench_dsp) against sox and soundstretch on the
same length of stereo 44.1 kHz sound (default one hour).

usage: compare_sox.py BENCH_DSP_BINARY [SECONDS [BENCH_TRANSFORM_BINARY]]

sox reads a 16-bit WAV and discards its output (-n); its time to only read the file is shown and
taken off ("sox effect"), since ours runs on sound already in memory. soundstretch has no null
output: it writes a WAV, and its read-and-write cost is not taken off.
With BENCH_TRANSFORM_BINARY, the editor's Transform on a document of that length (reading and
writing the document's blocks) is set against sox writing a 16-bit WAV.
"""
import json
import os
import subprocess
import sys
import tempfile
import time

# our benchmark name -> the matching sox effect (arguments), the closest setting we have
SOX = {
    "amplify": ["vol", "1.45"],
    "fade": ["fade", "t", "{seconds}"],  # a fade-in across the whole sound
    "lowpass": ["lowpass", "1000"],
    "highpass": ["highpass", "1000"],
    "bandpass": ["bandpass", "2000", "2.83q"],
    "notch": ["bandreject", "1000", "0.707q"],
    "lowshelf": ["bass", "-10", "500"],
    "highshelf": ["treble", "-10", "4000"],
    "peak": ["equalizer", "1000", "1o", "20"],
    "equalizer12": sum(([ "equalizer", str(f), "1o", "6" if i % 2 else "-6"] for i, f in enumerate(
        [31, 62, 125, 250, 500, 1000, 2000, 4000, 6000, 9000, 12000, 16000])), []),
    "echo": ["echos", "1", "1", "300", "0.5"],
    "reverb": ["reverb"],
    "chorus": ["chorus", "0.7", "0.9", "55", "0.4", "0.25", "2", "-s"],
    "flanger": ["flanger"],
    "compressor": ["compand", "0.02,0.05", "-90,-90,-20,-20,0,-10"],
    "expander": ["compand", "0.02,0.05", "-90,-110,-50,-50,0,0"],
    "tempo_120": ["tempo", "1.2"],
    "pitch_140": ["pitch", "582.5"],
    "rate_120": ["speed", "1.2"],
}
SOX["normalize"] = ["norm", "0"]
SOX["reverse"] = ["reverse"]
SOUNDSTRETCH = {
    "tempo_120": ["-tempo=20"],
    "pitch_140": ["-pitch=5.825"],
    "rate_120": ["-rate=20"],
}


def timed(argv):
    start = time.perf_counter()
    subprocess.run(argv, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def ours(binary, seconds):
    """Seconds per benchmark of a Google Benchmark binary, by the part of the name after '/'."""
    env = dict(os.environ, DSP_BENCH_SECONDS=str(seconds))
    out = subprocess.run([binary, "--benchmark_format=json"], check=True, env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    result = {}
    for b in json.loads(out)["benchmarks"]:
        name = b["name"].split("/")[1]
        result[name] = b["real_time"] if b["time_unit"] == "s" else b["real_time"] / 1e9
    return result


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    binary, seconds = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 3600
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", str(seconds),
                        "pinknoise", "vol", "0.3"], check=True)
        read_only = timed(["sox", wav, "-n"])
        mine = ours(binary, seconds)
        print(f"{seconds} s of stereo 44.1 kHz; sox reading alone: {read_only:.2f} s")
        print(f"{'effect':14} {'ours s':>8} {'sox s':>8} {'sox effect s':>13} {'ours/sox':>9} {'ours/effect':>12}")
        for name, args in SOX.items():
            if name not in mine:
                continue
            theirs = timed(["sox", wav, "-n"] + [a.format(seconds=seconds) for a in args])
            effect = max(theirs - read_only, 1e-3)
            print(f"{name:14} {mine[name]:8.2f} {theirs:8.2f} {effect:13.2f} {mine[name] / theirs:9.2f} "
                  f"{mine[name] / effect:12.2f}")
        for name, args in SOUNDSTRETCH.items():
            out = os.path.join(tmp, "out.wav")
            theirs = timed(["soundstretch", wav, out] + args)
            os.remove(out)
            print(f"{name + ' (ss)':14} {mine[name]:8.2f} {theirs:8.2f} {'':>13} {mine[name] / theirs:9.2f}")
        if len(sys.argv) > 3:
            document = ours(sys.argv[3], seconds)
            print("\nTransform on a document against sox writing a file")
            print(f"{'effect':14} {'ours s':>8} {'sox s':>8} {'ours/sox':>9}")
            out = os.path.join(tmp, "out.wav")
            for name, secs in document.items():
                if name not in SOX:
                    continue
                theirs = timed(["sox", wav, "-b", "16", out] + [a.format(seconds=seconds) for a in SOX[name]])
                os.remove(out)
                print(f"{name:14} {secs:8.2f} {theirs:8.2f} {secs / theirs:9.2f}")


if __name__ == "__main__":
    main()
