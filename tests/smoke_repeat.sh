#!/usr/bin/env bash
# A headless run repeats exactly: two runs of the same frames from the same
# options end with the same state hash.
set -euo pipefail
program=$1
data=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
export HOSPITAL_HEADLESS=1 HOSPITAL_STATE_HASH=1
first=$("$here/smoke.sh" "$program" "$data" "$@" | grep '^state hash: ')
second=$("$here/smoke.sh" "$program" "$data" "$@" | grep '^state hash: ')
echo "$first"
echo "$second"
[ -n "$first" ] && [ "$first" = "$second" ]
