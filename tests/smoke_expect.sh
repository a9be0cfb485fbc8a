#!/usr/bin/env bash
# Runs the program headless in a private copy of the data folder without
# the files named in SMOKE_REMOVE (space-separated), and passes when it
# ends with exit code 0 having printed TEXT (printf escapes allowed).
# Further arguments go to the program.
set -uo pipefail
text=$1
program=$2
data=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$data"/. "$work"/
for name in ${SMOKE_REMOVE:-}; do
  rm -f "$work/$name"
done
cd "$work"
output=$("$program" "$@")
status=$?
printf '%s\n' "$output"
if [ "$status" -ne 0 ]; then
  echo "exit code $status, expected 0"
  exit 1
fi
expected=$(printf '%b' "$text")
case "$output" in
  *"$expected"*) exit 0 ;;
  *) echo "expected output not printed: $text"; exit 1 ;;
esac
