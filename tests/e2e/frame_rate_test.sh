#!/usr/bin/env bash
# The real game keeps to the 60 Hz its screen mode asks for on monitors of
# 60, 75 and 144 Hz, in a window and in full screen: every case shows as many
# frames a second as the window on the 60 Hz monitor, within 2 %. (Ratios of
# one run only: an absolute time would say more about the machine's load.)
# A machine busy with other work can stall the game for longer than it makes
# up (a tenth of a second): a failed measurement is taken once more.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/support/need_tool.sh"
need_tool Xvfb
check() {
  awk '
    { rate[NR] = $(NF - 3); name[NR] = $1 " " $2 " Hz" }
    END {
      if (NR != 6) { print "FAILED: " NR " cases instead of 6"; exit 1 }
      bad = 0
      for (i = 1; i <= NR; i++) {
        ratio = rate[i] / rate[1]
        if (ratio < 0.98 || ratio > 1.02) { printf "FAILED: %s runs at %.3f times the window at 60 Hz\n", name[i], ratio; bad = 1 }
      }
      exit bad
    }'
}
for attempt in 1 2; do
  out=$(bash "$root/scripts/frame_rate.sh" 300 "$1" 640x480)
  code=$?
  echo "$out"
  [ "$code" = 0 ] || { echo "FAILED: the measurement did not run"; exit 1; }
  echo "$out" | check && exit 0
done
exit 1
