#!/bin/sh
# Side-by-side figures for the sound editor's effects on 1 h of stereo 44.1 kHz noise against sox on
# the same input and machine: ten equaliser bands against ten sox `equalizer` effects, the Kaiser
# FIR low pass against `sox sinc`, de-hiss against `sox noisered` (its profile from the first
# 800 ms, as ours). sox writes a 16-bit WAV; ours reads and writes the held sound's blocks.
# usage: bench/soundeditor/run_effects.sh <build dir> [scratch dir]
set -eu
build=${1:?build dir}
scratch=${2:-$(mktemp -d)}
bench="${BENCH:-$build/bench/soundeditor/bench_soundeditor_effects}"
t() { start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N); echo "$end - $start" | bc; }

[ -f "$scratch/noise.wav" ] || sox -n -r 44100 -c 2 -b 16 "$scratch/noise.wav" synth 3600 whitenoise vol 0.3

eq=""
k=0
for f in 80 170 310 600 1000 3000 6000 12000 14000 16000; do
  if [ $((k % 2)) -eq 1 ]; then g=6; else g=-6; fi
  eq="$eq equalizer $f 1o $g"
  k=$((k + 1))
done
echo "sox_eq10_ms $(echo "1000 * $(t sox "$scratch/noise.wav" "$scratch/ref.wav" $eq)" | bc)"
echo "sox_sinc_ms $(echo "1000 * $(t sox "$scratch/noise.wav" "$scratch/ref.wav" sinc -n 1001 -1000)" | bc)"
sox "$scratch/noise.wav" -n trim 0 0.8 noiseprof "$scratch/noise.prof"
echo "sox_noisered_ms $(echo "1000 * $(t sox "$scratch/noise.wav" "$scratch/ref.wav" noisered "$scratch/noise.prof" 0.5)" | bc)"
"$bench" "$scratch/noise.wav" eq10 fir dehiss
rm -f "$scratch/ref.wav" "$scratch/noise.prof"
