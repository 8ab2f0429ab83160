#!/usr/bin/env bash
# Every row of the "Where things live" tables of docs/architecture.md names
# a file that exists and functions that file still holds: each part of a
# name such as `ScratchCard::ScratchHole` must stand in the file as a word.
# Prints every row that points nowhere.
# Usage: where_things_live_test.sh <repository root>
set -euo pipefail
root="$1"
doc="$root/docs/architecture.md"
rows=0
bad=0
in_section=0
while IFS= read -r line; do
  if [[ $line == "## Where things live" ]]; then in_section=1; continue; fi
  if [[ $in_section == 1 && $line == "## "* ]]; then break; fi
  [[ $in_section == 1 && $line == "| "* ]] || continue
  IFS='|' read -r _ what file functions _ <<< "$line"
  file="$(sed -E 's/^ *`?([^` ]*)`? *$/\1/' <<< "$file")"
  [[ $file == File || $file == ---* ]] && continue
  rows=$((rows + 1))
  if [[ ! -f "$root/$file" ]]; then
    echo "no file $file (row:$what)"; bad=$((bad + 1)); continue
  fi
  for name in $(grep -oE '`[^`]+`' <<< "$functions" | tr -d '`'); do
    IFS=':' read -ra parts <<< "${name//::/:}"
    for part in "${parts[@]}"; do
      if ! grep -qw -- "$part" "$root/$file"; then
        echo "$file holds no $part (of $name; row:$what)"; bad=$((bad + 1))
      fi
    done
  done
done < "$doc"
if [[ $rows == 0 ]]; then echo "no \"Where things live\" rows found in $doc"; exit 1; fi
if [[ $bad != 0 ]]; then echo "$bad of the names in $rows rows point nowhere"; exit 1; fi
echo "where things live: $rows rows, every file and function found"
