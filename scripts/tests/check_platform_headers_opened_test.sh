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

# Two targets: the files the rule lets through, built first and checked
# alone, then the disguises.
put CMakeLists.txt \
  'cmake_minimum_required(VERSION 3.20)' \
  'project(headers CXX)' \
  'add_library(allowed OBJECT common/pipe.cpp platform/net.cpp core/threads.cpp game/tests/drive.cpp)' \
  'add_library(disguised OBJECT game/dot.cpp core/dot_sdl.cpp core/climb.cpp core/plain_name_user.cpp' \
  '  core/macro_name_user.cpp game/uses_test_header.cpp packs/uses_common.cpp common/passes_al.cpp)' \
  'foreach(t allowed disguised)' \
  '  target_include_directories(${t} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/platform/include)' \
  'endforeach()'

# What the rule lets through: the C++ library opening POSIX headers of its
# own, common/ and platform/ with their headers, a platform header's
# interface, tests with anything.
put common/pipe.cpp '#include <unistd.h>' '#include "common/quiet.h"'
put common/quiet.h '#pragma once' '#include <cstring>'
put platform/net.cpp '#include <sys/socket.h>' '#include <AL/al.h>'
put platform/include/layer.h '#pragma once' '#include <unistd.h>'
put core/threads.cpp '#include <thread>' '#include <memory>' '#include "common/quiet.h"' '#include <layer.h>'
put game/tests/drive.cpp '#include <unistd.h>' '#include <AL/al.h>' '#include "game/tests/net.h"'
put game/tests/net.h '#pragma once' '#include <sys/socket.h>'

# The disguises, in a target of their own. Read as written, none of their
# include lines names a header the rule keeps out.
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

build
output="$("$check" "$tree" "$tree/build" 2>&1)"
status=$?
while IFS='|' read -r compiled what; do
  if ! grep -F "$compiled" <<<"$output" | grep -qF "$what"; then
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
