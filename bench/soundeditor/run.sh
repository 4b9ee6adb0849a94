#!/bin/sh
# Side-by-side figures for the sound editor's export of 1 h of stereo: to MP3 at 128 kbit/s against
# ffmpeg with libmp3lame, to 16-bit WAV against sox; same machine, same input.
# usage: bench/soundeditor/run.sh <build dir> [scratch dir]
set -eu
build=${1:?build dir}
scratch=${2:-$(mktemp -d)}
bench="${BENCH:-$build/bench/soundeditor/bench_soundeditor_export}"
t() { start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N); echo "$end - $start" | bc; }

[ -f "$scratch/hour.wav" ] || ffmpeg -v error -f lavfi -i "sine=f=440:r=44100:d=3600" -f lavfi \
  -i "sine=f=660:r=44100:d=3600" -filter_complex amerge=inputs=2 -c:a pcm_s16le -y "$scratch/hour.wav"

echo "== 1 h stereo to MP3 128 kbit/s"
echo "ffmpeg_s $(t ffmpeg -v error -threads 1 -i "$scratch/hour.wav" -c:a libmp3lame -b:a 128k -y "$scratch/ref.mp3")"
"$bench" mp3 "$scratch/hour.wav" "$scratch/out.mp3"

echo "== 1 h stereo to 16-bit WAV"
echo "sox_s $(t sox "$scratch/hour.wav" "$scratch/ref.wav")"
"$bench" wav "$scratch/hour.wav" "$scratch/out.wav"
rm -f "$scratch/ref.mp3" "$scratch/out.mp3" "$scratch/ref.wav" "$scratch/out.wav"
