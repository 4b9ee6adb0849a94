#!/usr/bin/env bash
# The recorders' processor time, in CPU seconds per minute recorded, each beside its peer recording
# the same input at the same time on a private sound server (noise played into the null sink):
# 16-bit WAV against parecord (Haldrune, Wembrick; Sorvanne records MP3 only), MP3 at 128 kbit/s
# against ffmpeg (pulse input, libmp3lame 128k).
# Then each window at rest, in percent of one core. CPU seconds count every thread of a process.
# usage: bench/recorder/run.sh <build dir> [seconds (60)] [scratch dir]
set -eu
build=${1:?build dir}
secs=${2:-60}
scratch=${3:-$(mktemp -d)}
bench="${BENCH:-$build/bench/recorder/bench_recorder_cpu}"
here=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$scratch"
rm -rf "${scratch:?}"/*
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
source "$here/scripts/pulse-session"
feed=
trap 'kill $feed 2>/dev/null || true; pulse_stop' EXIT
tick=$(getconf CLK_TCK)

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
now() { date +%s.%N; }

pacat --raw --format=s16le --rate=44100 --channels=2 -d suite_null < /dev/urandom &
feed=$!
sleep 1

# pair <label> <our mode> <peer command...>: ours and the peer over the same stretch of time.
pair() {
  local label=$1 mode=$2
  shift 2
  "$@" &
  local peer=$!
  sleep 1
  local t0 w0 out t1 w1
  t0=$(ticks "$peer")
  w0=$(now)
  out=$("$bench" "$mode" "$secs" "$scratch/$label" | grep cpu_s) || { echo "$label failed"; kill -INT "$peer"; return 1; }
  t1=$(ticks "$peer")
  w1=$(now)
  kill -INT "$peer"
  wait "$peer" 2>/dev/null || true
  local ours_cpu ours_wall
  ours_cpu=$(echo "$out" | awk '{print $2}')
  ours_wall=$(echo "$out" | awk '{print $4}')
  echo "$label ours_cpu_s_per_min $(echo "scale=3; $ours_cpu * 60 / $ours_wall" | bc)" \
       "peer_cpu_s_per_min $(echo "scale=3; ($t1 - $t0) / $tick * 60 / ($w1 - $w0)" | bc)"
}

for mode in haldrune-wav wembrick-wav; do
  pair "$mode" "$mode" parecord -d suite_null.monitor --file-format=wav --format=s16le --rate=44100 \
    --channels=2 "$scratch/parecord-$mode.wav"
done
for mode in haldrune-mp3 sorvanne wembrick; do
  pair "$mode" "$mode" ffmpeg -nostdin -loglevel error -f pulse -i suite_null.monitor -c:a libmp3lame -b:a 128k \
    -y "$scratch/ffmpeg-$mode.mp3"
done
for p in haldrune sorvanne wembrick; do
  out=$("$bench" idle "$p" "$secs" | grep cpu_s)
  echo "idle $p $out percent_of_core $(echo "$out" | awk '{printf "%.2f", $2 * 100 / $4}')"
done
