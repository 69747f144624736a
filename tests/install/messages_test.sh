#!/usr/bin/env bash
# Every option and every message of the program, headless: the exit code, the
# stream the first line goes to and that line, and that nothing else is said.
#   messages_test.sh GAME DATA_DIR VERSION
set -u
game=$1
data=$2
version=$3
work=$(mktemp -d)
first_pid=
trap '[ -n "$first_pid" ] && kill "$first_pid" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work/run" HOME="$work/home"
export XDG_DATA_HOME="$work/home/data" ZUMBAT_MAX_FRAMES=5
mkdir -p "$work/run" "$work/home" "$work/local" "$work/empty" "$work/alone"
ln -s "$data" "$work/local/zumbat"
# A copy of the program with no data anywhere near it.
cp "$game" "$work/alone/zumbat"

# check NAME FOLDER EXPECTED_CODE STREAM FIRST_LINE_PATTERN LINES -- COMMAND...
# Runs COMMAND in FOLDER; STREAM (out or err) must start with a line matching
# the extended pattern, the other stream must be empty, and the two together
# must hold LINES lines.
check() {
  local name=$1 folder=$2 want=$3 stream=$4 pattern=$5 lines=$6
  shift 7
  (cd "$folder" && "$@" >"$work/out" 2>"$work/err")
  local code=$? other=err
  [ "$stream" = err ] && other=out
  local first
  first=$(head -1 "$work/$stream")
  local count
  count=$(cat "$work/out" "$work/err" | wc -l)
  if [ "$code" != "$want" ] || ! [[ "$first" =~ $pattern ]] || [ -s "$work/$other" ] || [ "$count" != "$lines" ]; then
    echo "FAILED: $name: exit $code (want $want), $count lines (want $lines)"
    echo "  first line on std$stream: '$first' (want /$pattern/)"
    sed 's/^/  stdout: /' "$work/out"
    sed 's/^/  stderr: /' "$work/err"
    failures=$((failures + 1))
  fi
}

usage='^Usage: zumbat \[--window \| --window2x \| --fullscreen\] \[--lang=ja\|en\] \[--help\] \[--version\]$'
check help "$work/empty" 0 out "$usage" 26 -- "$game" --help
check "help wins over what follows" "$work/empty" 0 out "$usage" 26 -- "$game" --help --bogus
check version "$work/empty" 0 out "^zumbat $version\$" 1 -- "$game" --version
check "unknown option" "$work/empty" 2 err "^zumbat: unknown option '--bogus'\$" 2 -- "$game" --bogus
check "single dash" "$work/empty" 2 err "^zumbat: unknown option '-h'\$" 2 -- "$game" -h
check "argument" "$work/empty" 2 err "^zumbat: unexpected argument 'level2'\$" 2 -- "$game" level2
check "option after a display option" "$work/empty" 2 err "^zumbat: unknown option '--windowed'\$" 2 -- \
  "$game" --window --windowed
check "unknown language" "$work/empty" 2 err "^zumbat: unknown language 'xx' \\(ja or en\\)\$" 2 -- "$game" --lang=xx
[[ "$(sed -n 2p "$work/err")" =~ $usage ]] ||
  { echo "FAILED: unknown language: the usage line does not follow the refusal"; failures=$((failures + 1)); }
check "no data" "$work/empty" 1 err \
  "^zumbat: no game data found: looked for the folder zumbat/ and the archive zumbat.data in $work/empty, then for $work/share/zumbat/zumbat.data and $work/alone/zumbat.data\$" \
  1 -- "$work/alone/zumbat"
[ -z "$(ls -A "$work/run")" ] || { echo "FAILED: no data: the library was started: $(ls -A "$work/run")"; failures=$((failures + 1)); }
for option in --window --window2x --fullscreen; do
  printf '\x01\x00\x00\x00' >"$work/local/config.ini"
  check "$option" "$work/local" 0 out '^$' 0 -- "$game" "$option"
  [ "$(od -An -tx1 "$work/local/config.ini" | tr -d ' ')" = 01000000 ] ||
    { echo "FAILED: $option changed config.ini"; failures=$((failures + 1)); }
done
rm -f "$work/local/config.ini"
# A language, chosen or from any locale (a broken one included), plays without a word.
check "--lang=en" "$work/local" 0 out '^$' 0 -- "$game" --lang=en
check "--lang=ja" "$work/local" 0 out '^$' 0 -- "$game" --lang=ja
check "a broken locale" "$work/local" 0 out '^$' 0 -- env LANG='xx_YY.broken@@' LC_ALL= "$game"

check "no sound device" "$work/local" 0 err '^zumbat: no sound device \(.+\); playing without sound$' 1 -- \
  env SDL_AUDIODRIVER=no_such_driver "$game"
# ALSA without a sound card prints its own complaints unless they are stopped;
# with one, the game plays and says nothing.
(cd "$work/local" && SDL_AUDIODRIVER=alsa "$game" >"$work/out" 2>"$work/err")
if grep -q '^ALSA lib' "$work/err" || [ "$(wc -l <"$work/err")" -gt 1 ]; then
  echo "FAILED: ALSA: more than the one line about sound:"; sed 's/^/  stderr: /' "$work/err"; failures=$((failures + 1))
fi

mkdir "$work/local/score.dat"
check "ranking file unwritable" "$work/local" 0 err \
  "^zumbat: warning: $work/local/score.dat is a folder: the display setting and the ranking will not be kept\$" 1 -- "$game"
rmdir "$work/local/score.dat"
: >"$work/not_a_folder"
check "data folder cannot be made" "$work/empty" 0 err \
  "^zumbat: warning: cannot create $work/not_a_folder/data/zumbat \(Not a directory\): the display setting and the ranking will not be kept\$" \
  1 -- env XDG_DATA_HOME="$work/not_a_folder/data" "$game"
[ -z "$(ls -A "$work/empty")" ] || { echo "FAILED: the game wrote into its working folder"; failures=$((failures + 1)); }

# A second copy while the first runs.
# The lock file names its holder: wait until it names the first copy.
export XDG_RUNTIME_DIR="$work/run2"
mkdir "$XDG_RUNTIME_DIR"
(cd "$work/local" && exec env ZUMBAT_MAX_FRAMES=100000 "$game" >/dev/null 2>&1) &
first_pid=$!
for _ in $(seq 100); do [ "$(cat "$XDG_RUNTIME_DIR/zumbat-$(id -u)-"*.lock 2>/dev/null)" = "$first_pid" ] && break; sleep 0.1; done
check "second copy" "$work/local" 255 err "^zumbat: another copy is already running \\(process $first_pid\\)\$" 1 -- "$game"
kill "$first_pid"
wait "$first_pid" 2>/dev/null
first_pid=

[ "$failures" = 0 ] || exit 1
echo "passed: every option and message"
