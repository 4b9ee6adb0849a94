#!/usr/bin/env bash
# Recording into a deck on a private sound server against parecord on the same source at the same
# time: a ramp is played into the null sink and both record its monitor. Figures: our frames,
# breaks, CPU and memory, parecord's CPU and its own ramp check (which tells a fault of the feed
# from one of ours).
# usage: bench/overdub/run.sh <build dir> [seconds (1800)] [scratch dir]
set -eu
build=${1:?build dir}
secs=${2:-1800}
scratch=${3:-$(mktemp -d)}
bench="${BENCH:-$build/bench/overdub/bench_overdub_record}"
here=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$scratch/work"
source "$here/scripts/pulse-session"
trap pulse_stop EXIT

"$bench" ramp $((secs + 60)) | pacat --raw --format=s16le --rate=44100 --channels=2 -d suite_null &
feed=$!
sleep 2
parecord -d suite_null.monitor --file-format=wav --format=s16le --rate=44100 --channels=2 "$scratch/parecord.wav" &
pare=$!
"$bench" record "$secs" "$scratch/work" suite_null.monitor | tee "$scratch/ours.txt" || true
# parecord's CPU over the same time, from its process record (clock ticks).
read -r -a stat < "/proc/$pare/stat"
tick=$(getconf CLK_TCK)
echo "parecord_cpu_s $(echo "scale=2; (${stat[13]} + ${stat[14]}) / $tick" | bc)"
kill -INT "$pare"; wait "$pare" 2>/dev/null || true
kill "$feed" 2>/dev/null || true
echo "== parecord's file"
"$bench" check "$scratch/parecord.wav" || true
