#!/usr/bin/env bash
# The program refuses to run: it must end within seconds, with exit code 1
# and TEXT in what it prints. Usage: smoke_refused.sh PROGRAM DATA TEXT [ARGS]
set -uo pipefail
program=$1
data=$2
text=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
output=$(timeout 30 "$here/smoke.sh" "$program" "$data" "$@" 2>&1)
status=$?
printf '%s\n' "$output"
if [ "$status" -ne 1 ]; then
  echo "exit code $status; expected 1"
  exit 1
fi
if ! grep -qF -- "$text" <<<"$output"; then
  echo "the output does not say: $text"
  exit 1
fi
