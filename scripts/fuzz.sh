#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang into build-fuzz and runs
# each for SECONDS seconds (default 60) on its corpus in build-fuzz/corpus/<name>.
# Crashes are kept as build-fuzz/artifacts/<name>/crash-*; the script then fails.
# A single allocation or a resident size beyond the library's memory budget for
# one image or sound (256 MiB) plus a margin counts as a failure as well.
set -euo pipefail
seconds=${1:-60}
budget_mb=256
malloc_limit_mb=$((budget_mb + 64))
rss_limit_mb=$((budget_mb + 768))
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZUMBAT_FUZZ=ON -DZUMBAT_TESTS=ON -DZUMBAT_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target fuzz_all glapack text_dump

# clang stores the same text bytes as the release build's GCC: both hold what
# iconv makes of the text tables, and each other's bytes (when that build is there).
release_dump=${BUILD_DIR:-$root/build}/tests/texts/text_dump
mapfile -t tables <"$build/tests/texts/text_tables.txt"
python3 "$root/scripts/check_texts.py" "${tables[@]}" -- "$build/tests/texts/text_dump" \
  $([ -x "$release_dump" ] && echo "$release_dump")

# Seeds: small archives of every version for the archive reader.
seed_archives() {
  local corpus=$1 folder
  folder=$(mktemp -d)
  mkdir -p "$folder/sub/deeper" "$folder/graphic"
  printf 'a' >"$folder/a"
  : >"$folder/sub/empty.txt"
  for i in 1 2 3 4 5 6 7 8; do printf 'the road ends at a drop %d; ' "$i"; done >"$folder/sub/x.txt"
  head -c 200 /dev/urandom >"$folder/graphic/car.png"
  cp "$folder/sub/x.txt" "$folder/sub/deeper/ABCD"
  for v in 0 1 2 3; do "$build/glapack" pack -v "$v" "$folder" "$corpus/seed-v$v.data"; done
  rm -rf "$folder"
}

# Seeds: short WAVE files of each sample layout beyond 8- and 16-bit PCM, in
# the plain and the extensible format record, as sox and ffmpeg write them.
seed_sounds() {
  local corpus=$1 tool codec
  for tool in sox ffmpeg; do
    command -v "$tool" >/dev/null || { echo "fuzz: FAILED: $tool is not installed (it makes the sound seeds)"; exit 1; }
  done
  local sox=(sox -D -n -r 8000) tone=(synth 0.01 sine 440 sine 900)
  "${sox[@]}" -c 1 -b 24 "$corpus/seed-sox-s24.wav" "${tone[@]}"
  "${sox[@]}" -c 2 -t wavpcm -b 24 "$corpus/seed-sox-s24-plain.wav" "${tone[@]}"
  "${sox[@]}" -c 2 -b 32 "$corpus/seed-sox-s32.wav" "${tone[@]}"
  "${sox[@]}" -c 2 -e floating-point -b 32 "$corpus/seed-sox-f32.wav" "${tone[@]}"
  "${sox[@]}" -c 1 -e floating-point -b 64 "$corpus/seed-sox-f64.wav" "${tone[@]}"
  "${sox[@]}" -c 6 -b 16 "$corpus/seed-sox-six-channels.wav" "${tone[@]}"
  for codec in pcm_s24le pcm_s32le pcm_f32le pcm_f64le; do
    ffmpeg -v error -y -f lavfi -i 'aevalsrc=1.2*sin(2*PI*440*t)|0.5*sin(2*PI*900*t):s=8000:d=0.01' \
      -c:a "$codec" "$corpus/seed-ffmpeg-$codec.wav"
  done
}

# Seeds: a short piece of music in each format the stream reads, at the
# output rate and at another, mono and stereo.
seed_music() {
  local corpus=$1 tool folder
  for tool in sox oggenc lame; do
    command -v "$tool" >/dev/null || { echo "fuzz: FAILED: $tool is not installed (it makes the music seeds)"; exit 1; }
  done
  folder=$(mktemp -d)
  sox -D -n -r 44100 -c 2 -b 16 "$folder/stereo.wav" synth 0.05 sine 440 sine 900
  sox -D -n -r 22050 -c 1 -b 16 "$folder/mono.wav" synth 0.05 sine 440
  cp "$folder/stereo.wav" "$corpus/seed-stereo.wav"
  sox "$folder/mono.wav" -b 24 "$corpus/seed-mono-s24.wav"
  oggenc -Q -o "$corpus/seed-stereo.ogg" "$folder/stereo.wav"
  oggenc -Q -o "$corpus/seed-mono.ogg" "$folder/mono.wav"
  lame --quiet "$folder/stereo.wav" "$corpus/seed-stereo.mp3"
  rm -rf "$folder"
}

status=0
ran=0
for target in "$build"/tests/fuzz/*_fuzz; do
  [ -x "$target" ] || continue
  ran=$((ran + 1))
  name=$(basename "$target")
  corpus="$build/corpus/$name"
  artifacts="$build/artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  if [ "$name" = archive_reader_fuzz ] && [ -z "$(ls -A "$corpus")" ]; then seed_archives "$corpus"; fi
  if [ "$name" = sound_file_fuzz ] && [ ! -e "$corpus/seed-sox-s24.wav" ]; then seed_sounds "$corpus"; fi
  if [ "$name" = music_stream_fuzz ] && [ ! -e "$corpus/seed-stereo.ogg" ]; then seed_music "$corpus"; fi
  echo "fuzz: $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -print_final_stats=1 -malloc_limit_mb=$malloc_limit_mb \
      -rss_limit_mb=$rss_limit_mb \
      -artifact_prefix="$artifacts/" "$corpus" 2>"$build/$name.log"; then
    echo "fuzz: $name FAILED (see $build/$name.log and $artifacts)"
    tail -40 "$build/$name.log"
    status=1
  fi
  grep -E "stat::number_of_executed_units|stat::new_units_added" "$build/$name.log" | sed "s/^/fuzz: $name /"
done
# A build that made no target fuzzed nothing: that is no pass.
[ "$ran" -gt 0 ] || { echo "fuzz: FAILED: no target was built in $build/tests/fuzz"; exit 1; }
echo "fuzz: $ran targets, ${seconds}s each"
exit $status
