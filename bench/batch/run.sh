#!/bin/sh
# Side-by-side figures for a batch run of ten 5-minute stereo WAV files to MP3 at 128 kbit/s with
# ten equaliser bands: the batch loop against a shell loop of ffmpeg with ten equalizer filters and
# libmp3lame; same machine, same files.
# usage: bench/batch/run.sh <build dir> [scratch dir]
set -eu
build=${1:?build dir}
scratch=${2:-$(mktemp -d)}
bench="${BENCH:-$build/bench/batch/bench_batch_run}"
mkdir -p "$scratch/in" "$scratch/out" "$scratch/ref"
i=0
while [ $i -lt 10 ]; do
  [ -f "$scratch/in/f$i.wav" ] || ffmpeg -v error -f lavfi -i "sine=f=$((220 + 40 * i)):r=44100:d=300" -f lavfi \
    -i "anoisesrc=r=44100:d=300:a=0.05" -filter_complex amerge=inputs=2 -c:a pcm_s16le -y "$scratch/in/f$i.wav"
  i=$((i + 1))
done
eq=""
for band in 80:6 170:0 310:0 600:0 1000:-3 3000:0 6000:0 12000:0 14000:0 16000:6; do
  eq="$eq${eq:+,}equalizer=f=${band%%:*}:t=o:w=1:g=${band##*:}"
done
start=$(date +%s.%N)
for f in "$scratch"/in/*.wav; do
  ffmpeg -v error -threads 1 -i "$f" -af "$eq" -c:a libmp3lame -b:a 128k -y "$scratch/ref/$(basename "$f" .wav).mp3"
done
end=$(date +%s.%N)
echo "ffmpeg_loop_s $(echo "$end - $start" | bc)"
QT_QPA_PLATFORM=offscreen "$bench" "$scratch/out" "$scratch"/in/*.wav
rm -f "$scratch"/out/*.mp3 "$scratch"/ref/*.mp3
