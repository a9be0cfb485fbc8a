#!/usr/bin/env bash
# Installs whichever packages of packages.txt are missing (Debian 12): as
# root, or through sudo. A user who is neither gets the list to ask root for.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
mapfile -t wanted < <(grep -v '^\s*#' "$here/packages.txt" | grep -v '^\s*$')
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "These packages are missing and installing them needs root:" >&2
    echo "  ${missing[*]}" >&2
    echo "Ask root to run: apt-get install --no-install-recommends ${missing[*]}" >&2
    echo "(or, as root: $here/tools/install-packages.sh), then run this again." >&2
    exit 1
  fi
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -y
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
