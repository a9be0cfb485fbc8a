#!/usr/bin/env bash
# Runs the program headless in a private copy of the data folder; further
# arguments go to the program.
set -euo pipefail
program=$1
data=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$data"/. "$work"/
cd "$work"
"$program" "$@"
