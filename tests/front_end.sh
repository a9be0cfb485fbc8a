#!/usr/bin/env bash
# Plays the front end headless from input scripts, in a private copy of the
# data folder, and checks what the run leaves behind. The player is NURSE
# (tests/front_end_name.txt); usage: front_end.sh CHECK PROGRAM DATA
#   new-game  title, name page, main menu, new game, options page, briefing:
#             level 1 of the set FULL is played until its first monthly
#             autosave (slot 8, day 28), which must hold level 1
#   continue  the game saved on leaving (slot 99) is continued from the main
#             menu: its level runs on at once (it was saved on day 28, so
#             the monthly autosave follows within a few frames; a new level
#             would take over a thousand)
#   load      the same through the load screen's slot 2
#   quit      Esc in the main menu ends the program with exit code 0
#   title-frame, menu-frame
#             the frame shown after 100 frames without input is the title,
#             after 200 with the name page's script the main menu: a
#             picture of many colours, not a blank screen
set -euo pipefail
check=$1
program=$2
data=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$data"/. "$work"/
mkdir -p "$work/save"
cd "$work"
export HOSPITAL_HEADLESS=1

# Runs the program with the name page's script and those named after the
# frame limit (empty: none).
run() {
  local frames=$1
  shift
  cat "$here/front_end_name.txt" > input.txt
  for script in "$@"; do
    cat "$here/$script" >> input.txt
  done
  if [ -n "$frames" ]; then
    HOSPITAL_FRAMES=$frames HOSPITAL_INPUT=input.txt "$program"
  else
    env -u HOSPITAL_FRAMES HOSPITAL_INPUT=input.txt "$program"
  fi
}

# A saved game of level 1 of the set FULL.
check_save() {
  local file=$1
  [ -f "$file" ] || { echo "no $file"; exit 1; }
  local size
  size=$(stat -c %s "$file")
  [ "$size" -eq 420314 ] || { echo "$file: $size bytes"; exit 1; }
  local level set
  level=$(od -An -tu1 -j2 -N1 "$file" | tr -d ' ')
  set=$(dd if="$file" bs=1 skip=3 count=4 2>/dev/null)
  [ "$level" = 1 ] || { echo "$file: level $level"; exit 1; }
  [ "$set" = FULL ] || { echo "$file: level set $set"; exit 1; }
  echo "$file: a saved game of level 1 of FULL"
}

case "$check" in
new-game)
  run 1800 front_end_new_game.txt
  check_save save/NURSE.h8
  ;;
continue | load)
  run 1800 front_end_new_game.txt
  check_save save/NURSE.h8
  if [ "$check" = continue ]; then
    mv save/NURSE.h8 save/NURSE.h99
    run 400 front_end_continue.txt
  else
    mv save/NURSE.h8 save/NURSE.h2
    run 400 front_end_load.txt
  fi
  check_save save/NURSE.h8
  ;;
quit)
  run "" front_end_quit.txt
  echo "ended by itself"
  ;;
title-frame | menu-frame)
  export HOSPITAL_FRAME_DUMP=frame.bmp
  if [ "$check" = title-frame ]; then
    HOSPITAL_FRAMES=100 "$program"
  else
    run 200
  fi
  # The pixels of the 8-bit picture follow its 1078-byte head.
  colours=$(od -An -v -tu1 -j1078 frame.bmp | tr -s ' ' '\n' | grep -v '^$' | sort -un | wc -l)
  echo "$colours colours"
  [ "$colours" -ge 16 ] || { echo "a blank or nearly blank frame"; exit 1; }
  ;;
*)
  echo "unknown check $check"
  exit 1
  ;;
esac
