#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and runs with, and
# the browser test's npm packages. Non-interactive and idempotent; run as root
# (or through sudo) on Debian 12.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev lld
  libsdl2-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libglm-dev libspng-dev libpng-dev zlib1g-dev libdeflate-dev libturbojpeg0-dev
  nlohmann-json3-dev libcurl4-openssl-dev libssl-dev
  libfreetype-dev fonts-dejavu-core
  libgtest-dev libgmock-dev googletest libbenchmark-dev libcpp-httplib-dev libsqlite3-dev
  libpq-dev postgresql
  libcairo2-dev
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev
  xvfb xdotool x11-utils imagemagick
  emscripten node-acorn libstb-dev chromium openssl fonttools
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#packages[@]} packages present"
else
  # Refresh the package lists when they are missing or older than a day.
  lists=/var/lib/apt/lists
  if [ -z "$(find "$lists" -maxdepth 1 -name '*_Packages' -mmin -1440 2>/dev/null | head -n 1)" ]; then
    $SUDO apt-get update -q
  fi
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The browser test's npm packages, as tests/web/package-lock.json pins them,
# in one folder for the machine (every checkout's test finds them there).
# npm comes with the machine's Node.js.
web_test="${PELLORIA_WEB_TEST_DIR:-/opt/pelloria/web-test}"
if ! cmp -s "$root/tests/web/package-lock.json" "$web_test/package-lock.json" ||
   [ ! -d "$web_test/node_modules/playwright-core" ]; then
  if ! command -v npm >/dev/null; then
    echo "setup: npm is missing (it comes with Node.js)" >&2
    exit 1
  fi
  echo "setup: installing the browser test's npm packages into $web_test"
  $SUDO mkdir -p "$web_test"
  $SUDO cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$web_test/"
  (cd "$web_test" && $SUDO npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
fi
