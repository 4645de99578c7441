#!/usr/bin/env bash
# Installs the Debian packages Drillhead needs to build, test and play.
# Quiet and quick when everything is already there; needs root (or sudo) otherwise.
#   tools/install-deps.sh        the desktop build, tests and benchmarks
#   tools/install-deps.sh web    and the browser build and its test as well
set -euo pipefail

PACKAGES=(
  # toolchain
  cmake ninja-build g++ pkg-config
  # engine libraries
  libsdl2-dev libepoxy-dev libopenal-dev libbox2d-dev libchipmunk-dev libsqlite3-dev
  nlohmann-json3-dev libglm-dev libstb-dev libfreetype-dev libharfbuzz-dev
  libfontconfig-dev libfribidi-dev
  # the developer overlay of the window (F1)
  libimgui-dev
  # fonts of the texts, found through fontconfig: Noto Sans for Latin,
  # Cyrillic, Arabic, Hebrew and Thai; Noto Sans CJK for Chinese, Japanese,
  # Korean; DejaVu Sans, the separate face of the Russian menus
  fonts-noto-core fonts-noto-cjk fonts-dejavu-core
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # bench/startup.sh: peak memory of whole runs
  time
  # the screenshot test: a virtual display with Mesa's software OpenGL
  xvfb xauth libgl1-mesa-dri
  # the recorded window session: a player's mouse and keys through the X server
  xdotool
  # the sanitizer build and the fuzz targets: clang with libFuzzer and its
  # sanitizer runtimes, and its linker (much quicker than ld on their binaries)
  clang-14 libclang-rt-14-dev lld-14
  # the balance report's plots (tools/balance/report.py)
  python3-matplotlib
)
if [ "${1:-}" = "web" ]; then
  PACKAGES+=(
    # the browser build: Emscripten, and Debian's library sources (apt-get
    # source unpacks with dpkg-source; SQLite's amalgamation is made with tclsh)
    emscripten binaryen nodejs dpkg-dev tcl
    # the Chinese, Japanese and Korean face the page carries (far smaller than
    # Noto Sans CJK)
    fonts-wqy-microhei
    # the browser test: headless Chromium driven over the DevTools protocol
    chromium python3-websocket
  )
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "drillhead: installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "drillhead: these packages are missing and this is not root: ${missing[*]}" >&2
    echo "drillhead: install them with apt-get as root, then run again." >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
