#!/usr/bin/env bash
# Checks where system headers are included:
#   - SDL, OpenAL and socket headers only in platform/;
#   - the other POSIX headers (files, processes, threads, libraries) only in
#     platform/ and common/ (the file-system helpers).
# Tests, benchmarks and fuzz targets (any folder named tests, bench or fuzz)
# drive the machine and may include anything. Build folders and hidden
# folders at the root are not sources.
#   scripts/check_platform_headers.sh [source root]
# Lists each offending file, line and header, and fails when there is one;
# an include whose header is not written out (a macro) fails too, since the
# check cannot tell what it brings in.
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

platform_only='SDL[^/>"]*\.h|SDL2/.*|AL/.*|al\.h|alc\.h|sys/socket\.h|sys/un\.h|sys/select\.h|netdb\.h|netinet/.*|arpa/.*|net/.*|ifaddrs\.h'
posix='unistd\.h|sys/.*|dirent\.h|fcntl\.h|strings\.h|pthread\.h|dlfcn\.h|poll\.h|termios\.h|glob\.h|fnmatch\.h|pwd\.h|grp\.h|spawn\.h|semaphore\.h|sched\.h|libgen\.h|ftw\.h|syslog\.h|utime\.h|wordexp\.h|mqueue\.h|aio\.h|regex\.h'

# Every C and C++ source and header, by any of the compilers' names for one
# (a link to one counts as the file).
sources() {
  local kinds=(c cc cp cpp cxx c++ cppm ccm cxxm ixx h hh hp hpp hxx h++ inl inc ipp tpp tcc txx)
  local names=()
  for k in "${kinds[@]}"; do names+=(-o -iname "*.$k"); done
  find . \( -path './build' -o -path './build[-_]*' -o -path './.?*' \
    -o -type d \( -name tests -o -name bench -o -name fuzz \) \) -prune -o \
    -xtype f \( "${names[@]:1}" \) -print0
}

# Every include of the sources as "file<TAB>line<TAB>named<TAB>header", or
# "file<TAB>line<TAB>macro<TAB>rest of the line" when the header is not
# written out. A line is
# read as the preprocessor reads it: lines ended by a backslash go on,
# comments are spaces (one opened before the header name runs on to its
# end), and a directive may start with "%:".
include_lines() {
  sources | xargs -0 -r awk '
    function flush() {
      if (held != "") directive(held, FILENAME_held, start)
      held = ""
    }
    function without_comments(text) {
      while (match(text, /\/\*([^*]|\*+[^*\/])*\*+\//))
        text = substr(text, 1, RSTART - 1) " " substr(text, RSTART + RLENGTH)
      return text
    }
    function directive(text, file, line,   rest) {
      text = without_comments(text)
      # A comment begun on an earlier line may end before the directive.
      if (match(text, /^.*\*\//)) text = substr(text, RSTART + RLENGTH)
      if (!match(text, /^[ \t\f\v]*(#|%:)[ \t\f\v]*(include|include_next|import)/)) return
      rest = substr(text, RSTART + RLENGTH)
      if (rest ~ /^[A-Za-z0-9_$]/) return  # a longer word: no include
      sub(/^[ \t\f\v]*/, "", rest)
      if (match(rest, /^<[^>]*>/) || match(rest, /^"[^"]*"/))
        printf "%s\t%d\tnamed\t%s\n", file, line, substr(rest, 2, RLENGTH - 2)
      else
        printf "%s\t%d\tmacro\t%s\n", file, line, rest
    }
    FNR == 1 { flush() }
    {
      sub(/\r$/, "")
      if (held == "") { start = FNR; FILENAME_held = FILENAME }
      held = held $0
      if (held ~ /\\[ \t]*$/) { sub(/\\[ \t]*$/, "", held); next }
      if (without_comments(held) ~ /^[ \t\f\v]*(#|%:)[ \t\f\v]*((include|include_next|import)[ \t\f\v]*)?\/\*/) {
        held = held " "
        next
      }
      flush()
    }
    END { flush() }
  ' | sed 's|^\./||' | sort -t "$(printf '\t')" -k1,1 -k2,2n
}

found=0
while IFS=$'\t' read -r file line kind header; do
  case "$file" in
    platform/*) continue ;;
  esac
  if [ "$kind" = macro ]; then
    echo "$file:$line: #include $header: the header is not written out, so its place cannot be checked"
    found=1
  elif [[ "$header" =~ ^($platform_only)$ ]]; then
    echo "$file:$line: $header: only platform/ may include <$header>"
    found=1
  elif [[ "$header" =~ ^($posix)$ ]] && [[ "$file" != common/* ]]; then
    echo "$file:$line: $header: only platform/ and common/ may include <$header>"
    found=1
  fi
done < <(include_lines)

if [ "$found" = 1 ]; then
  echo "System headers belong behind platform/ (or common/ for file-system helpers)." >&2
  exit 1
fi
