#!/usr/bin/env bash
# The header check over a small tree: each case is one file, its text (with
# \n, \r and \\ written as in printf), and whether the check lets it pass.
# Then over a copy of the project's own tree: clean, it passes; with a header
# outside the allowed ones included from a production file of each kind, it
# fails naming each.
set -uo pipefail
scripts="$(cd "$(dirname "$0")/.." && pwd)"
check="$scripts/check_platform_headers.sh"
tree="$(mktemp -d)"
copy="$(mktemp -d)"
trap 'rm -rf "$tree" "$copy"' EXIT

# The project's own headers the cases include: by their path from the root,
# beside the including file, by their Windows names from the layer's include
# folder; and one in a build folder, which is not the tree's.
for own in core/core_mox2.h core/own/b.h platform/include/winsock.h build/gen.h; do
  mkdir -p "$tree/$(dirname "$own")"
  echo '#pragma once' >"$tree/$own"
done

# Each case goes into a folder of its own beside its file, so that one run
# of the check sees them all.
cases=()
n=0
while IFS='|' read -r file line verdict; do
  n=$((n + 1))
  folder=.
  [[ "$file" = */* ]] && folder="${file%/*}"
  placed="$folder/case$n/${file##*/}"
  mkdir -p "$tree/$folder/case$n"
  printf '%b\n' "$line" >"$tree/$placed"
  cases+=("$placed|$line|$verdict")
done <<'CASES'
core/a.cpp|#include <unistd.h>|fail
core/a.cpp|  #  include <sys/stat.h>|fail
core/a.h|#include <strings.h>|fail
gui/a.cpp|#include <dlfcn.h>|fail
game/a.cpp|#include <SDL.h>|fail
game/a.cpp|#include "SDL_image.h"|fail
game/a.cpp|#include <SDL2/SDL.h>|fail
core/a.cpp|#include <AL/al.h>|fail
core/a.cpp|#include <arpa/inet.h>|fail
core/a.cpp|#include <netinet/in.h>|fail
common/a.cpp|#include <sys/socket.h>|fail
common/a.cpp|#include <SDL.h>|fail
common/a.cpp|#include <sys/stat.h>|pass
common/a.cpp|#include <dirent.h>|pass
platform/dsound/a.cpp|#include <AL/alc.h>|pass
platform/winsock/a.cpp|#include <sys/socket.h>|pass
core/tests/a.cpp|#include <unistd.h>|pass
game/bench/a.cpp|#include <sys/wait.h>|pass
core/fuzz/a.h|#include <fcntl.h>|pass
core/a.cpp|#include <string.h>|pass
core/a.cpp|#include <cstring>|pass
core/a.cpp|#include <winsock.h>|pass
core/a.cpp|// #include <unistd.h>|pass
core/build_steps.cpp|#include <unistd.h>|fail
core/combat/buildings/a.cpp|#include <unistd.h>|fail
core/build/a.cpp|#include <unistd.h>|fail
buildings/a.cpp|#include <unistd.h>|fail
core/.hidden/a.cpp|#include <unistd.h>|fail
build/a.cpp|#include <unistd.h>|pass
build-asan/a.cpp|#include <unistd.h>|pass
.cache/a.cpp|#include <unistd.h>|pass
core/a.cc|#include <unistd.h>|fail
core/a.cxx|#include <unistd.h>|fail
core/a.c++|#include <unistd.h>|fail
core/A.CPP|#include <unistd.h>|fail
core/a.c|#include <unistd.h>|fail
core/a.hh|#include <unistd.h>|fail
core/a.hxx|#include <unistd.h>|fail
core/a.inl|#include <unistd.h>|fail
core/a.ipp|#include <unistd.h>|fail
core/a.tpp|#include <unistd.h>|fail
core/a.cppm|#include <unistd.h>|fail
core/a.txt|#include <unistd.h>|pass
core/a.cpp|#include HEADER|fail
core/a.cpp|#include MOX_HEADER(net)|fail
core/a.cpp|#  include\tPLATFORM_H // <windows.h>|fail
platform/win32/a.cpp|#include HEADER|pass
core/tests/a.cpp|#include HEADER|pass
core/a.h|#include_next <unistd.h>|fail
core/a.h|#import <unistd.h>|fail
core/a.cpp|%:include <unistd.h>|fail
core/a.cpp|#inc\\\nlude <unistd.h>|fail
core/a.cpp|#include \\ \n  <sys/socket.h>|fail
core/a.cpp|#include <unistd.h>\r|fail
core/a.cpp|#include \\\r\n<unistd.h>\r|fail
core/a.cpp|#/* x */include <unistd.h>|fail
core/a.cpp|# /* a\n b */ include <unistd.h>|fail
core/a.cpp|#include /* a\n b */ <SDL.h>|fail
core/a.cpp|/* a\n */ #include <unistd.h>|fail
core/a.cpp|int a;\n#include <unistd.h>|fail
core/a.cpp|// a comment \\\n#include <unistd.h>|pass
core/a.cpp|#include "core/core_mox2.h"\n#include <freetype/freetype.h>|pass
core/a.cpp|#includes <unistd.h>|pass
core/a.cpp|#include <iconv.h>|fail
core/a.cpp|#include <execinfo.h>|fail
core/a.cpp|#include <link.h>|fail
core/a.cpp|#include <pty.h>|fail
core/a.cpp|#include <ucontext.h>|fail
core/a.cpp|#include <langinfo.h>|fail
common/a.cpp|#include <langinfo.h>|fail
common/a.cpp|#include <iconv.h>|fail
tools/demogen/a.cpp|#include <iconv.h>|fail
tools/a.cpp|#include <unistd.h>|fail
tools/demogen/a.cpp|#include <ft2build.h>\n#include <png.h>|pass
tools/tests/a.cpp|#include <iconv.h>|pass
platform/win32/a.cpp|#include <iconv.h>|pass
core/a.cpp|#include <filesystem>\n#include <stdatomic.h>\n#include <cinttypes>|pass
engine/a.cpp|#include <GL/gl.h>\n#include <GL/glu.h>\n#include <Cg/cgGL.h>|pass
engine/a.cpp|#include <GL/glx.h>|fail
collision/a.h|#include <fcl/math/geometry.h>|pass
packs/a.cpp|#include <unrar/dll.hpp>|pass
core/own/a.cpp|#include "../b.h"|pass
core/own/a.cpp|#include "./../b.h"|pass
core/own/a.cpp|#include "b.h"|fail
core/a.cpp|#include "core/missing.h"|fail
core/a.cpp|#include <./unistd.h>|fail
core/a.cpp|#include "../../../../../../../../../../usr/include/unistd.h"|fail
core/a.cpp|#include "/usr/include/stdio.h"|fail
core/a.cpp|#include "build/gen.h"|fail
core/a.cpp|#include "core/../build/gen.h"|fail
CASES

output="$("$check" "$tree" 2>/dev/null)"
status=$?
failures=0
for c in "${cases[@]}"; do
  IFS='|' read -r file line verdict <<<"$c"
  listed=0
  [[ "$output" == *"$file:"* ]] && listed=1
  if [ "$verdict" = pass ] && [ "$listed" = 1 ]; then
    echo "FAIL: $file '$line' should pass"
    failures=$((failures + 1))
  elif [ "$verdict" = fail ] && [ "$listed" = 0 ]; then
    echo "FAIL: $file '$line' should be listed"
    failures=$((failures + 1))
  fi
done
if [ "$status" = 0 ]; then
  echo "FAIL: the check passed a tree with offending includes"
  failures=$((failures + 1))
fi
if [ "$failures" != 0 ]; then
  echo "the check said:"
  echo "$output"
  exit 1
fi

# A copy of the project's tree (its sources; no build, hidden or corpus
# folders): clean, then with one header the rule keeps out in a production
# file of each of these folders.
root="$(cd "$scripts/.." && pwd)"
tar -C "$root" --exclude=./build --exclude='./build[-_]*' --exclude='./.?*' --exclude=./fuzz/corpus -cf - . |
  tar -C "$copy" -xf -
if ! output="$("$check" "$copy" 2>&1)"; then
  echo "FAIL: the check failed the project's clean tree:"
  echo "$output"
  exit 1
fi
planted=()
while read -r folder header; do
  file="$(cd "$copy" && find "$folder" \( -type d \( -name tests -o -name bench -o -name fuzz \) -prune \) -o \
    -type f -name '*.cpp' -print | sort | head -1)"
  [ -n "$file" ] || { echo "FAIL: no production source in $folder"; exit 1; }
  printf '#include <%s>\n' "$header" >>"$copy/$file"
  planted+=("$file: $header")
done <<'PLANTED'
tools iconv.h
core execinfo.h
engine link.h
game pty.h
modellib ucontext.h
common langinfo.h
PLANTED
output="$("$check" "$copy" 2>&1)" && {
  echo "FAIL: the check passed the project's tree with headers the rule keeps out"
  failures=$((failures + 1))
}
for p in "${planted[@]}"; do
  file="${p%%: *}" header="${p#*: }"
  grep -qF "$file:" <<<"$output" && grep -F "$file:" <<<"$output" | grep -qF "$header" || {
    echo "FAIL: $file including <$header> should be listed"
    failures=$((failures + 1))
  }
done
if [ "$failures" != 0 ]; then
  echo "the check said:"
  echo "$output"
  exit 1
fi
echo "header check: all cases as expected"
