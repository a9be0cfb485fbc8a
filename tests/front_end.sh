#!/usr/bin/env bash
# Plays the front end headless from input scripts, in a private copy of the
# data folder as makedata generated it (with its save folder), and checks
# what the run leaves behind. The player is NURSE
# (tests/front_end_name.txt); usage: front_end.sh CHECK PROGRAM DATA
#   new-game  title, name page, main menu, new game, options page, briefing:
#             level 1 of the set FULL is played until its first monthly
#             autosave (slot 8, day 28), which must hold level 1
#   continue  the game saved on leaving (slot 99) is continued from the main
#             menu: its level runs on at once (it was saved on day 28, so
#             the monthly autosave follows within a few frames; a new level
#             would take over a thousand)
#   load      the same through the load screen's slot 2
#   replay    the new game recorded with -R4 and played back with -P4
#             (the front end is the local player's own and is not in a
#             replay, so the playback reads the same script): both runs
#             print the same state hash and write the same autosave of
#             level 1, and the replay holds whole 405-byte frames
#   quit      Esc in the main menu ends the program with exit code 0
#   title-frame, menu-frame
#             the frame shown after 100 frames without input is the title,
#             after 200 with the name page's script the main menu: a
#             picture of many colours, not a blank screen
#   path-frames
#             the screens along the new game, each a frame of its own: the
#             name page, the main menu and the options page are pictures
#             of many colours, the briefing is text typed over a clear
#             screen, and the game that follows shows level 1's hospital
#             drawn in the world view
set -euo pipefail
check=$1
program=$2
data=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$data"/. "$work"/
cd "$work"
export HOSPITAL_HEADLESS=1

# Runs the program with the name page's script and those named after the
# frame limit (empty: none), and the options in the array `options`.
options=()
run() {
  local frames=$1
  shift
  cat "$here/front_end_name.txt" > input.txt
  for script in "$@"; do
    cat "$here/$script" >> input.txt
  done
  if [ -n "$frames" ]; then
    HOSPITAL_FRAMES=$frames HOSPITAL_INPUT=input.txt "$program" "${options[@]}"
  else
    env -u HOSPITAL_FRAMES HOSPITAL_INPUT=input.txt "$program" "${options[@]}"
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

# The number of colours of the 8-bit picture FILE.bmp, whose pixels follow
# its 1078-byte head.
colours() {
  od -An -v -tu1 -j1078 "$1" | tr -s ' ' '\n' | grep -v '^$' | sort -un | wc -l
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
replay)
  export HOSPITAL_STATE_HASH=1
  options=(-R4)
  recorded=$(run 1800 front_end_new_game.txt | grep '^state hash: ')
  check_save save/NURSE.h8
  rm save/NURSE.h8
  options=(-P4)
  played=$(run 1800 front_end_new_game.txt | tee played.txt | grep '^state hash: ')
  grep -q '^PlayBack\.\.4\.\.' played.txt || { echo "the replay was not played back"; exit 1; }
  check_save save/NURSE.h8
  # SAVE/PLAY.R4 as the program names it: the data set's save folder.
  size=$(stat -c %s save/PLAY.R4)
  echo "recorded: $recorded"
  echo "played:   $played"
  echo "replay:   $size bytes"
  [ -n "$recorded" ] && [ "$recorded" = "$played" ]
  [ "$size" -gt 0 ] && [ $((size % 405)) -eq 0 ]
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
  count=$(colours frame.bmp)
  echo "$count colours"
  [ "$count" -ge 16 ] || { echo "a blank or nearly blank frame"; exit 1; }
  ;;
path-frames)
  # Frames counted as the frame limit counts them: the name page, the main
  # menu, the options page, the briefing and the game, with the least
  # colours each.
  screens=("60 name-page 16" "95 main-menu 16" "140 options-page 16" "200 briefing 2" "400 game 16")
  for row in "${screens[@]}"; do
    read -r frames name least <<< "$row"
    HOSPITAL_FRAME_DUMP=$name.bmp run "$frames" front_end_new_game.txt > /dev/null
    count=$(colours "$name.bmp")
    echo "$name (frame $frames): $count colours"
    [ "$count" -ge "$least" ] || { echo "$name: a blank frame"; exit 1; }
  done
  distinct=$(md5sum name-page.bmp main-menu.bmp options-page.bmp briefing.bmp game.bmp | cut -d' ' -f1 | sort -u | wc -l)
  [ "$distinct" -eq 5 ] || { echo "two of the screens showed the same frame"; exit 1; }
  ;;
*)
  echo "unknown check $check"
  exit 1
  ;;
esac
