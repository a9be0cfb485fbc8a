#!/usr/bin/env bash
# A headless run recorded with -R and played back with -P in the same data
# copy ends in the same state, and its replay file holds one 405-byte frame
# for every process_commands call: one before the loop and one a frame. The
# copy has no save folder: recording makes the folder it writes in.
set -euo pipefail
program=$1
data=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$data"/. "$work"/
rm -rf "$work/save"
cd "$work"
export HOSPITAL_HEADLESS=1 HOSPITAL_STATE_HASH=1
recorded=$("$program" "$@" -R4 | grep '^state hash: ')
played=$("$program" "$@" -P4 | grep '^state hash: ')
size=$(stat -c %s SAVE/PLAY.R4) # the folder as the program named it
echo "recorded: $recorded"
echo "played:   $played"
echo "replay:   $size bytes"
[ -n "$recorded" ] && [ "$recorded" = "$played" ]
[ "$size" -eq $((405 * (HOSPITAL_FRAMES + 1))) ]
