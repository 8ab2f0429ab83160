#!/usr/bin/env bash
# One case of the band check (cmake/band_check.cmake) on a small made-up
# source tree: bands low (a), mid (b, c) and high (d), each folder one
# interface library pel_<folder>. Configures it with the case's links and
# checks that the configure step passes, or stops with the expected message.
# Usage: band_check_test.sh <repository root> <case>
set -euo pipefail
root="$1"
case_name="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

declare -A links=()
sideways=""
extra_folder=""
expect_ok=1
expect=""
case "$case_name" in
  LinksDown)
    links[b]="pel_a"; links[d]="pel_b;pel_c;pel_a" ;;
  RefusesUnlistedSidewaysLink)
    links[b]="pel_a;pel_c"; expect_ok=0
    expect='pel_b (src/b, band mid) links pel_c (src/c, band mid), a library of its own band that PEL_SIDEWAYS_LINKS does not list. Links within a band must be listed: add "pel_b -> pel_c: <why>" to PEL_SIDEWAYS_LINKS in cmake/layers.cmake' ;;
  AcceptsListedSidewaysLink)
    links[b]="pel_c"; sideways="pel_b -> pel_c: b shows what c keeps" ;;
  ListedLinkIsOneWay)
    links[c]="pel_b"; sideways="pel_b -> pel_c: b shows what c keeps"; expect_ok=0
    expect='pel_c (src/c, band mid) links pel_b (src/b, band mid), a library of its own band' ;;
  RefusesUpwardLink)
    links[a]="pel_d"; expect_ok=0
    expect='pel_a (src/a, band low) links pel_d (src/d, band high), a band above its own. Bands only look down' ;;
  RefusesUnusedSidewaysEntry)
    sideways="pel_c -> pel_b: no longer needed"; expect_ok=0
    expect='PEL_SIDEWAYS_LINKS lists "pel_c -> pel_b", a link no library has within one band: remove the entry' ;;
  RefusesFolderWithoutBand)
    extra_folder=e; expect_ok=0
    expect='src/e holds a CMakeLists.txt but is in no band: add `e` to the PEL_BAND_<band> list' ;;
  *) echo "unknown case $case_name"; exit 2 ;;
esac

mkdir -p "$work/src"
for folder in a b c d $extra_folder; do
  mkdir -p "$work/src/$folder"
  echo "// $folder" > "$work/src/$folder/$folder.h"
  {
    echo "add_library(pel_$folder INTERFACE)"
    [[ -n "${links[$folder]:-}" ]] && echo "target_link_libraries(pel_$folder INTERFACE ${links[$folder]})"
  } > "$work/src/$folder/CMakeLists.txt"
done
cat > "$work/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.20)
project(band_fixture NONE)
set(PEL_BANDS low mid high)
set(PEL_BAND_low a)
set(PEL_BAND_mid b c)
set(PEL_BAND_high d)
set(PEL_SIDEWAYS_LINKS "\${FIXTURE_SIDEWAYS}")
include("$root/cmake/band_check.cmake")
pel_band_folders(folders)
foreach(dir IN LISTS folders)
  add_subdirectory(src/\${dir})
endforeach()
pel_check_bands()
CMAKE

status=0
cmake -S "$work" -B "$work/build" "-DFIXTURE_SIDEWAYS=$sideways" > "$work/out.txt" 2>&1 || status=$?
# CMake wraps long messages: compare with the line breaks and indents taken out.
output="$(tr -s ' \n' ' ' < "$work/out.txt")"
if [[ $expect_ok == 1 ]]; then
  if [[ $status != 0 ]]; then cat "$work/out.txt"; echo "FAIL: the configure step stopped"; exit 1; fi
  [[ -L "$work/build/exports/pel_b/b/b.h" ]] || { echo "FAIL: pel_b's header is not exported"; exit 1; }
else
  if [[ $status == 0 ]]; then cat "$work/out.txt"; echo "FAIL: the configure step passed"; exit 1; fi
  if [[ "$output" != *"$expect"* ]]; then cat "$work/out.txt"; echo "FAIL: no message \"$expect\""; exit 1; fi
fi
echo "band check case $case_name: as expected"
