#!/usr/bin/env bash
# Fails when a file outside src/platform/ and src/app/ includes an SDL, EGL or
# GL header: everything above the platform layer reaches them only through
# its headers. Prints each offending line.
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL2?/|SDL[_.]|EGL/|GLES[0-9]*/|GL/|KHR/)'
found=$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' --include='*.c' \
  "$pattern" src tests bench tools | grep -vE '^src/(platform|app)/' || true)
if [[ -n "$found" ]]; then
  echo "SDL, EGL and GL headers belong to src/platform/ and src/app/ only:"
  echo "$found"
  exit 1
fi
echo "include check: no SDL, EGL or GL header outside src/platform/ and src/app/"
