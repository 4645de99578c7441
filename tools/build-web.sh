#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly + WebGL 2) into build-web/site/:
# index.html, drillhead.js, drillhead.wasm and drillhead.data (the assets and
# fonts). Serve that folder with any static server: ./play.sh --web
#
#   tools/build-web.sh            packages, libraries (once), the game
#   CI=true tools/build-web.sh    the same with warnings as errors
#
# Emscripten's "ports" download from the internet, so the libraries that
# Emscripten lacks are built here from Debian's source packages: SDL2,
# SQLite, FreeType, HarfBuzz, FriBidi, Box2D and stb's implementation. OpenAL
# is Emscripten's own; nlohmann-json and GLM are Debian's headers.
#
# They depend on the machine's packages and the recipes below, not on the
# checkout, so they are built once per machine into a cache shared by every
# clone: $DRILLHEAD_WEB_CACHE, else $XDG_CACHE_HOME/drillhead/web, else
# ~/.cache/drillhead/web (build-web/cache when none of those can be made).
# Each set lives in a folder named by a hash of what it was built from (the
# source package versions, the recipes, Emscripten's version), so a new
# package or recipe builds a new set beside the old; sets unused for 30 days
# are removed. One lock keeps concurrent builds from meeting.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
web="$root/build-web"
libs="$web/libraries"  # sources and build trees while the libraries build
cache="${DRILLHEAD_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-/nonexistent}/.cache}/drillhead/web}"
mkdir -p "$cache" 2>/dev/null || { cache="$web/cache" && mkdir -p "$cache"; }
jobs="$(nproc)"
packages=(libsdl2 sqlite3 freetype harfbuzz fribidi box2d)

./tools/install-deps.sh web
# Debian's emcc runs its JavaScript tools with node, which looks for their
# modules (acorn, terser) only where Debian puts them.
export NODE_PATH=/usr/share/nodejs
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
# Optimised at -O2 rather than CMake's -O3: Emscripten's wasm-opt at the
# link then takes some 40 % less time, and the module compresses 2 % smaller.
release=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG"
  "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG")

# A deb-src list made from the machine's own Debian mirror, kept to the cache.
source_list() {
  mkdir -p "$cache/apt/parts" "$cache/apt/lists/partial"
  : >"$cache/apt/none.list"
  local parts="$cache/apt/parts"
  rm -f "$parts"/*
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$parts/debian.sources"
  fi
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$parts/debian.list"
  fi
}

apt_options=(-o Dir::Etc::SourceList="$cache/apt/none.list" -o Dir::Etc::SourceParts="$cache/apt/parts"
  -o Dir::State::Lists="$cache/apt/lists" -o Debug::NoDropPrivs=1 -o APT::Sandbox::User=root)
apt_src() { apt-get -q "${apt_options[@]}" "$@"; }

# Waits for the background jobs given; fails when any of them failed.
wait_all() {
  local pid status=0
  for pid in "$@"; do wait "$pid" || status=1; done
  return "$status"
}

# Downloads and unpacks (with Debian's patches) each source package into
# src/, on the lists libraries() has brought up to date.
fetch_sources() {
  rm -rf "$libs/src" && mkdir -p "$libs/src"
  (cd "$libs/src" && apt_src source --download-only "${packages[@]}" >/dev/null 2>&1 ||
    (cd "$libs/src" && apt_src source --download-only "${packages[@]}"))
  local jobs=()
  for dsc in "$libs/src"/*.dsc; do
    (cd "$libs/src" && dpkg-source --no-check -x "$(basename "$dsc")" >/dev/null) &
    jobs+=($!)
  done
  wait_all "${jobs[@]}"
}

source_dir() { find "$libs/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

# SQLite's single-file form is generated from its tree by a native build
# (its code generators, tclsh). Its plain makefile needs no configure step,
# which takes longer than the generation, and writes the same sqlite3.c.
sqlite_amalgamation() {
  local tree out="$libs/build/sqlite"
  tree="$(source_dir sqlite3)"
  rm -rf "$out" && mkdir -p "$out"
  (cd "$out" && make -s -f "$tree/Makefile.linux-gcc" TOP="$tree" BCC=cc OPTS= TCLSH_CMD=tclsh \
    sqlite3.c >/dev/null)
}

cmake_library() {  # name source-dir [cmake options...]
  local name="$1" source="$2"
  shift 2
  cmake -S "$source" -B "$libs/build/$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    "${release[@]}" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    "$@" >/dev/null
  cmake --build "$libs/build/$name" -j"$jobs" >/dev/null
  cmake --install "$libs/build/$name" >/dev/null
}

support_libraries() {
  sqlite_amalgamation
  cmake_library support "$root/tools/web/libraries" -DSDL2_SOURCE="$(source_dir libsdl2)" \
    -DSQLITE_SOURCE="$libs/build/sqlite" -DFRIBIDI_SOURCE="$(source_dir fribidi)" \
    -DSTB_INCLUDE=/usr/include/stb
}

text_libraries() {  # HarfBuzz is built against the FreeType installed first
  cmake_library freetype "$(source_dir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake_library harfbuzz "$(source_dir harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF \
    -DHB_HAVE_ICU=OFF -DHB_BUILD_SUBSET=OFF -DCMAKE_PREFIX_PATH="$prefix"
}

physics_library() {
  cmake_library box2d "$(source_dir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF \
    -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}

# The three groups side by side: their configure steps are mostly serial, so
# together they keep the cores of a small machine busy.
build_libraries() {
  rm -rf "$libs/build" "$prefix"
  support_libraries &
  local support=$!
  text_libraries &
  local text=$!
  physics_library &
  wait_all "$support" "$text" $!
}

# nlohmann-json and GLM from Debian's headers, copied so that the compiler
# never sees the host's /usr/include, with CMake packages of the names and
# versions the game asks for.
header_only_libraries() {
  local package version
  for package in nlohmann_json glm; do
    local include="${package%_json}" cmake="$prefix/lib/cmake/$package"
    version="$(sed -n 's/^set(PACKAGE_VERSION "\(.*\)")/\1/p' \
      "/usr/share/cmake/$package/${package}ConfigVersion.cmake")"
    mkdir -p "$prefix/include" "$cmake"
    rm -rf "${prefix:?}/include/$include" && cp -r "/usr/include/$include" "$prefix/include/"
    cat >"$cmake/${package}Config.cmake" <<EOF
# Debian's $package $version headers, for the Emscripten build.
if(NOT TARGET $package::$package)
  add_library($package::$package INTERFACE IMPORTED)
  set_target_properties($package::$package PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "$prefix/include")
endif()
EOF
    cat >"$cmake/${package}ConfigVersion.cmake" <<EOF
set(PACKAGE_VERSION "$version")
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()
EOF
  done
}

# What a set of libraries is built from: the source package versions, the
# header-only packages, the recipes and Emscripten.
library_stamp() {
  {
    for p in "${packages[@]}"; do
      echo "$p" $(apt-cache "${apt_options[@]}" showsrc --only-source "$p" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -u)
    done
    cat /usr/share/cmake/{nlohmann_json,glm}/*ConfigVersion.cmake
    { cat "$root/tools/web/libraries/CMakeLists.txt"
      declare -f fetch_sources sqlite_amalgamation cmake_library support_libraries \
        text_libraries physics_library build_libraries header_only_libraries
      declare -p release; } | sha256sum
    emcc --version | head -1
  } 2>/dev/null
}

# The set of libraries the package lists and recipes make: sets `stamp` and
# `prefix`, its folder.
name_set() {
  stamp="$(library_stamp)"
  prefix="$cache/libraries-$(sha256sum <<<"$stamp" | cut -c1-16)"
}

# Finds or builds the set for this machine and these recipes; sets `prefix`.
libraries() {
  exec 9>"$cache/lock"
  flock 9
  source_list
  local updated=""
  if ! ls "$cache/apt/lists"/*Sources* >/dev/null 2>&1; then
    apt_src update -qq
    updated=yes
  fi
  name_set
  # A set to build is built from the mirror's current sources, and named by them.
  if [ ! -f "$prefix/stamp" ] && [ -z "$updated" ]; then
    apt_src update -qq
    name_set
  fi
  if [ ! -f "$prefix/stamp" ]; then
    echo "build-web: building the libraries from Debian's sources into $prefix"
    local start=$SECONDS
    fetch_sources
    build_libraries
    header_only_libraries
    rm -rf "$libs"  # the sources and build trees (some 460 MB)
    echo "$stamp" >"$prefix/stamp"
    echo "build-web: libraries built in $((SECONDS - start)) s"
  fi
  touch "$prefix/stamp"
  find "$cache" -maxdepth 2 -path "$cache/libraries-*/stamp" -mtime +30 -printf '%h\n' |
    xargs -r rm -rf
  flock -u 9
  exec 9>&-
}

libraries

# The game, with the same CMake files as the desktop build; Box2D, the
# default, is its only physics back end. Each target compiles as one unit
# (a unity build, as CI's native builds): the game's headers are compiled
# once a target instead of once a file.
start=$SECONDS
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
# CMake keeps what pkg-config found: another set of libraries needs a fresh
# configuration.
if [ "$(cat "$web/game/libraries" 2>/dev/null)" != "$prefix" ]; then
  rm -rf "$web/game" && mkdir -p "$web/game" && echo "$prefix" >"$web/game/libraries"
fi
PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" cmake -S "$root" -B "$web/game" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" "${release[@]}" \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
  -DDRILLHEAD_TESTS=OFF -DDRILLHEAD_BENCHMARKS=OFF -DDRILLHEAD_WARNINGS_AS_ERRORS="$werror" \
  -DDRILLHEAD_CHIPMUNK=OFF -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 \
  >/dev/null
cmake --build "$web/game" -j"$jobs" -- drillhead

site="$web/site"
rm -rf "$site" && mkdir -p "$site"
cp "$web/game/bin/drillhead.html" "$site/index.html"
cp "$web/game/bin/drillhead".{js,wasm,data} "$site/"
echo "build-web: the game is in $site ($(du -sh "$site" | cut -f1)), built in $((SECONDS - start)) s"
