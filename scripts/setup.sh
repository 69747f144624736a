#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt that are missing, and
# those of the libraries GameLib links (the third column of
# cmake/system_libraries.txt). Does nothing (and needs no network) when
# everything is present.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t wanted < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$here/packages.txt"
  sed -e 's/#.*//' "$here/../cmake/system_libraries.txt" | awk 'NF { print $3 }')
# What is installed: each package's name, and the names it provides (the
# machine's own node may come with npm, for instance).
declare -A present
while read -r name; do present[$name]=1; done < <(
  dpkg-query -W -f='${db:Status-Abbrev}|${Package}, ${Provides}\n' \
    | awk -F'|' '$1 ~ /^ii/ { n = split($2, names, ","); for (i = 1; i <= n; ++i) { split(names[i], w, " "); if (w[1] != "") print w[1] } }')
missing=()
for p in "${wanted[@]}"; do
  [ -n "${present[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "setup: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
