#!/usr/bin/env bash
# makedata without arguments shows its usage, which names every subcommand
# of the README's makedata table, and ends with exit code 2.
# Usage: makedata_usage.sh MAKEDATA README
set -uo pipefail
usage=$("$1" 2>&1)
status=$?
printf '%s\n' "$usage"
[ "$status" -eq 2 ] || { echo "exit code $status; expected 2"; exit 1; }
mapfile -t names < <(grep -o '^| `makedata [a-z]*' "$2" | sed 's/.*makedata //')
[ ${#names[@]} -gt 0 ] || { echo "the README names no makedata subcommand"; exit 1; }
missing=0
for name in "${names[@]}"; do
  grep -q "makedata $name " <<<"$usage" || { echo "the usage does not name makedata $name"; missing=1; }
done
exit "$missing"
