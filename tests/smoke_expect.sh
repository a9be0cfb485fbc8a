#!/usr/bin/env bash
# Runs the program headless in a private copy of the data folder without
# the files named in SMOKE_REMOVE (space-separated), with the file of
# SMOKE_HALVE cut to half its length, SMOKE_EMPTY emptied and SMOKE_SCRAMBLE
# overwritten with as many bytes of noise, and passes when it ends with
# exit code SMOKE_STATUS (1, start-up stopped, unless set) having printed
# TEXT (printf escapes allowed). Further arguments go to the program.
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
if [ -n "${SMOKE_HALVE:-}" ]; then
  truncate -s $(( $(stat -c %s "$work/$SMOKE_HALVE") / 2 )) "$work/$SMOKE_HALVE"
fi
if [ -n "${SMOKE_EMPTY:-}" ]; then
  : >"$work/$SMOKE_EMPTY"
fi
if [ -n "${SMOKE_SCRAMBLE:-}" ]; then
  # The same noise every run: a byte stream from a fixed seed.
  size=$(stat -c %s "$work/$SMOKE_SCRAMBLE")
  LC_ALL=C awk -v n="$size" 'BEGIN { s = 12345; for (i = 0; i < n; i++) { s = (s * 1103515245 + 12345) % 2147483648; printf "%c", int(s / 65536) % 256 } }' \
    >"$work/$SMOKE_SCRAMBLE"
fi
cd "$work"
output=$("$program" "$@")
status=$?
printf '%s\n' "$output"
expected_status=${SMOKE_STATUS:-1}
if [ "$status" -ne "$expected_status" ]; then
  echo "exit code $status, expected $expected_status"
  exit 1
fi
expected=$(printf '%b' "$text")
case "$output" in
  *"$expected"*) exit 0 ;;
  *) echo "expected output not printed: $text"; exit 1 ;;
esac
