#!/usr/bin/env bash
# The header check's reading of what the compiler opened, on a small tree
# with a Ninja build of its own: with only the files the rule lets through
# built, the check passes; with each disguise built too, it fails and names
# the file compiled.
#   check_platform_headers_opened_test.sh [C++ compiler]
set -uo pipefail
check="$(cd "$(dirname "$0")/.." && pwd)/check_platform_headers.sh"
compiler="${1:-c++}"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT

# Writes a file of the tree: its path, then its lines.
put() {
  local file="$tree/$1"
  shift
  mkdir -p "$(dirname "$file")"
  printf '%s\n' "$@" >"$file"
}

# Two targets: the files the rule lets through, built and checked alone
# first; then the disguises, written and added as a target of their own.
put CMakeLists.txt \
  'cmake_minimum_required(VERSION 3.20)' \
  'project(headers CXX)' \
  'add_library(allowed OBJECT common/pipe.cpp platform/net.cpp core/threads.cpp game/tests/drive.cpp)' \
  'target_include_directories(allowed PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/platform/include)'
disguised_target=(
  'add_library(disguised OBJECT game/dot.cpp core/dot_sdl.cpp core/climb.cpp core/plain_name_user.cpp'
  '  core/macro_name_user.cpp game/uses_test_header.cpp packs/uses_common.cpp common/passes_al.cpp'
  '  core/outside_the_list.cpp common/outside_the_list.cpp tools/demogen/outside_the_list.cpp)'
  'target_include_directories(disguised PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/platform/include)'
)

# What the rule lets through: the C and C++ standard headers (the C++
# library opening POSIX headers of its own), a library the game is built on,
# common/ and platform/ with their headers, a platform header's interface,
# tests with anything.
put common/pipe.cpp '#include <unistd.h>' '#include "common/quiet.h"'
put common/quiet.h '#pragma once' '#include <cstring>'
put platform/net.cpp '#include <sys/socket.h>' '#include <AL/al.h>'
put platform/include/layer.h '#pragma once' '#include <unistd.h>'
put core/threads.cpp '#include <thread>' '#include <memory>' '#include <string.h>' '#include <GL/gl.h>' \
  '#include "common/quiet.h"' '#include <layer.h>'
put game/tests/drive.cpp '#include <unistd.h>' '#include <AL/al.h>' '#include "game/tests/net.h"'
put game/tests/net.h '#pragma once' '#include <sys/socket.h>'

# Builds the small tree: the target named, or everything.
build() {
  { [ -f "$tree/build/build.ninja" ] ||
      cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_CXX_COMPILER="$compiler"; } >"$tree/cmake.log" 2>&1 &&
    cmake --build "$tree/build" ${1:+--target "$1"} >>"$tree/cmake.log" 2>&1 || {
    cat "$tree/cmake.log"
    echo "FAIL: the small tree did not build"
    exit 1
  }
}

failures=0
build allowed
if ! output="$("$check" "$tree" "$tree/build" 2>&1)"; then
  echo "FAIL: the check failed the clean tree:"
  echo "$output"
  failures=$((failures + 1))
fi

# The disguises, in a target of their own: headers reached through "./", a
# climb out of the tree, a header of any name, a macro, a tests/ or common/
# header; the reading of what the compiler opened names each of them.
put game/dot.cpp '#include <./unistd.h>'
put core/dot_sdl.cpp '#include <./SDL2/SDL.h>'
put core/climb.cpp "#include \"../$(printf '../%.0s' {1..30})usr/include/unistd.h\""
put core/plain_name '#pragma once' '#include <unistd.h>'
put core/plain_name_user.cpp '#include "core/plain_name"'
put core/macro_name '#pragma once' '#define SYSTEM_HEADER <unistd.h>' '#include SYSTEM_HEADER'
put core/macro_name_user.cpp '#include "core/macro_name"'
put game/uses_test_header.cpp '#include "game/tests/net.h"'
put common/passes.h '#pragma once' '#include <unistd.h>'
put packs/uses_common.cpp '#include "common/passes.h"'
put common/passes_al.cpp '#include "common/al_header.h"'
put common/al_header.h '#pragma once' '#include <./AL/al.h>'
# Headers no list forbids by name, outside the ones the rule allows: in
# production code, in common/ (which may have file helpers, not these) and
# in a tool.
put core/outside_the_list.cpp '#include <iconv.h>' '#include <execinfo.h>' '#include <link.h>' '#include <pty.h>' \
  '#include <ucontext.h>' '#include <langinfo.h>'
put common/outside_the_list.cpp '#include <langinfo.h>' '#include <execinfo.h>'
put tools/demogen/outside_the_list.cpp '#include <iconv.h>'

printf '%s\n' "${disguised_target[@]}" >>"$tree/CMakeLists.txt"
build
output="$("$check" "$tree" "$tree/build" 2>&1)"
status=$?
while IFS='|' read -r compiled what; do
  if ! grep -F "$compiled" <<<"$output" | grep -F " opened: " | grep -qF "$what"; then
    echo "FAIL: $compiled ($what) should be listed"
    failures=$((failures + 1))
  fi
done <<'CASES'
game/dot.cpp:1|<./unistd.h>
core/dot_sdl.cpp:1|<./SDL2/SDL.h>
core/climb.cpp:1|usr/include/unistd.h"
core/plain_name_user.cpp through core/plain_name:2|<unistd.h>
core/macro_name_user.cpp through core/macro_name:3|not written out
game/uses_test_header.cpp through game/tests/net.h:2|<sys/socket.h>
packs/uses_common.cpp through common/passes.h:2|<unistd.h>
common/passes_al.cpp through common/al_header.h:2|<./AL/al.h>
core/outside_the_list.cpp:1|<iconv.h>
core/outside_the_list.cpp:2|<execinfo.h>
core/outside_the_list.cpp:3|<link.h>
core/outside_the_list.cpp:4|<pty.h>
core/outside_the_list.cpp:5|<ucontext.h>
core/outside_the_list.cpp:6|<langinfo.h>
common/outside_the_list.cpp:1|<langinfo.h>
common/outside_the_list.cpp:2|<execinfo.h>
tools/demogen/outside_the_list.cpp:1|<iconv.h>
CASES
if grep -qE '^(core/threads|common/pipe|platform/net|game/tests/drive)' <<<"$output"; then
  echo "FAIL: a file the rule lets through was listed"
  failures=$((failures + 1))
fi
if [ "$status" = 0 ]; then
  echo "FAIL: the check passed a tree with disguised includes"
  failures=$((failures + 1))
fi
if [ "$failures" != 0 ]; then
  echo "the check said:"
  echo "$output"
  exit 1
fi
echo "header check on what the compiler opened: all cases as expected"
