#!/bin/sh
# Side-by-side figures for the audio engine: decode of 1 h stereo MP3 against ffmpeg, open of a
# 1 GB WAV against cat, save of 1 h as WAV against dd conv=fsync, memory and pool size.
# usage: bench/audio/run.sh <build dir> [scratch dir]
set -eu
build=${1:?build dir}
scratch=${2:-$(mktemp -d)}
bench="${BENCH:-$build/bench/audio/bench_audio_document}"
mkdir -p "$scratch/work"
t() { start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N); echo "$end - $start" | bc; }

[ -f "$scratch/hour.mp3" ] || ffmpeg -v error -f lavfi -i "sine=f=440:r=44100:d=3600" -f lavfi \
  -i "sine=f=660:r=44100:d=3600" -filter_complex amerge=inputs=2 -c:a libmp3lame -b:a 128k -y "$scratch/hour.mp3"
[ -f "$scratch/big.wav" ] || ffmpeg -v error -f lavfi -i "anoisesrc=r=44100:d=6100:a=0.3" -ac 2 -c:a pcm_s16le \
  -y "$scratch/big.wav"

echo "== decode 1 h stereo MP3"
echo "ffmpeg_s $(t ffmpeg -threads 1 -i "$scratch/hour.mp3" -f f32le -y /dev/null)"
"$bench" "$scratch/work" "$scratch/hour.mp3" "$scratch/out.wav"
echo "dd_fsync_s $(t dd if="$scratch/out.wav" of="$scratch/dd.wav" bs=1M conv=fsync)"
rm -f "$scratch/dd.wav" "$scratch/out.wav"

echo "== open 1 GB WAV (warm)"
cat "$scratch/big.wav" >/dev/null
echo "cat_s $(t sh -c "cat '$scratch/big.wav' >/dev/null")"
"$bench" "$scratch/work" "$scratch/big.wav"
