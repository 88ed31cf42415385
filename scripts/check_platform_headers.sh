#!/usr/bin/env bash
# Checks where system headers are included:
#   - SDL, OpenAL and socket headers only in platform/;
#   - the other POSIX headers (files, processes, threads, libraries) only in
#     platform/ and common/ (the file-system helpers).
# Tests, benchmarks and fuzz targets (any folder named tests, bench or fuzz)
# drive the machine and may include anything.
#   scripts/check_platform_headers.sh [source root]
# Lists each offending file, line and header, and fails when there is one.
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

platform_only='SDL[^/>"]*\.h|SDL2/.*|AL/.*|al\.h|alc\.h|sys/socket\.h|sys/un\.h|sys/select\.h|netdb\.h|netinet/.*|arpa/.*|net/.*|ifaddrs\.h'
posix='unistd\.h|sys/.*|dirent\.h|fcntl\.h|strings\.h|pthread\.h|dlfcn\.h|poll\.h|termios\.h|glob\.h|fnmatch\.h|pwd\.h|grp\.h|spawn\.h|semaphore\.h|sched\.h|libgen\.h|ftw\.h|syslog\.h|utime\.h|wordexp\.h|mqueue\.h|aio\.h|regex\.h'

# Every include line of the sources as "file:line: header".
include_lines() {
  find . -type d \( -name 'build*' -o -name '.?*' -o -name tests -o -name bench -o -name fuzz \) -prune -o \
    -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) -print0 |
    xargs -0 -r grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' |
    sed -E 's|^\./||; s/^([^:]*):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]*)[>"].*/\1:\2: \3/' | sort
}

found=0
while IFS= read -r line; do
  file="${line%%:*}"
  header="${line##*: }"
  case "$file" in
    platform/*) continue ;;
  esac
  if [[ "$header" =~ ^($platform_only)$ ]]; then
    echo "$line: only platform/ may include <$header>"
    found=1
  elif [[ "$header" =~ ^($posix)$ ]] && [[ "$file" != common/* ]]; then
    echo "$line: only platform/ and common/ may include <$header>"
    found=1
  fi
done < <(include_lines)

if [ "$found" = 1 ]; then
  echo "System headers belong behind platform/ (or common/ for file-system helpers)." >&2
  exit 1
fi
