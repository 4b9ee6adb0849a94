#!/bin/sh
# Side-by-side figures for 1 h of 44.1 kHz stereo through a recording session's encoder against
# ffmpeg with the same encoder and settings: MP3 CBR 128 kbit/s (libmp3lame), Vorbis quality 4
# (libvorbis), WMA 2 at 128 kbit/s (wmav2); same machine, same input.
# usage: bench/recorder/run.sh <build dir> [scratch dir]
set -eu
build=${1:?build dir}
scratch=${2:-$(mktemp -d)}
bench="${BENCH:-$build/bench/recorder/bench_recorder_session}"
t() { start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N); echo "$end - $start" | bc; }

[ -f "$scratch/hour.wav" ] || ffmpeg -v error -f lavfi -i "anoisesrc=c=pink:r=44100:a=0.3:d=3600" -f lavfi \
  -i "sine=f=660:r=44100:d=3600" -filter_complex amerge=inputs=2 -c:a pcm_s16le -y "$scratch/hour.wav"

echo "== MP3 CBR 128 kbit/s"
echo "ffmpeg_s $(t ffmpeg -v error -threads 1 -i "$scratch/hour.wav" -c:a libmp3lame -b:a 128k -y "$scratch/ref.mp3")"
"$bench" mp3 "$scratch/hour.wav" "$scratch/out.mp3"
echo "== Vorbis quality 4"
echo "ffmpeg_s $(t ffmpeg -v error -threads 1 -i "$scratch/hour.wav" -c:a libvorbis -q:a 4 -y "$scratch/ref.ogg")"
"$bench" ogg "$scratch/hour.wav" "$scratch/out.ogg"
echo "== WMA 2 at 128 kbit/s"
echo "ffmpeg_s $(t ffmpeg -v error -threads 1 -i "$scratch/hour.wav" -c:a wmav2 -b:a 128k -y "$scratch/ref.wma")"
"$bench" wma "$scratch/hour.wav" "$scratch/out.wma"
rm -f "$scratch"/ref.* "$scratch"/out.*
