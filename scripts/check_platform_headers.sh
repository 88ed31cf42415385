#!/usr/bin/env bash
# Checks where system headers are included:
#   - SDL, OpenAL and socket headers only in platform/;
#   - the other POSIX headers (files, processes, threads, libraries) only in
#     platform/ and common/ (the file-system helpers).
# Tests, benchmarks and fuzz targets (any folder named tests, bench or fuzz)
# drive the machine and may include anything. Build folders and hidden
# folders at the root are not sources.
#   scripts/check_platform_headers.sh [source root] [build folder]
# Two readings, each of which fails the check on its own:
#   - the include lines of every source in the tree, as written;
#   - with a build folder (a Ninja build): what the compiler really opened.
#     Its dependency records give every file each object was built from, by
#     resolved path; each project file among them has its includes resolved
#     as the compiler finds them (its own folder, the build's include
#     folders, the compiler's), so a header reached through "./", a header
#     file of any name, a tests/ header or a common/ header counts against
#     the file being compiled. A platform/ header is the layer's interface:
#     what it brings in is the layer's business. System headers that bring
#     in others are the system's business.
# Lists each offending file, line and header, and fails when there is one;
# an include whose header is not written out (a macro) fails too, since the
# check cannot tell what it brings in.
set -euo pipefail
root="$(cd "${1:-$(dirname "$0")/..}" && pwd -P)"
build="${2:-}"
[ -z "$build" ] || build="$(cd "$build" && pwd -P)"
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

# Every include of the files named on standard input (separated by NUL) as
# "file<TAB>line<TAB>angle<TAB>header" (or "quoted" for "header"), or
# "file<TAB>line<TAB>macro<TAB>rest of the line" when the header is not
# written out. A line is
# read as the preprocessor reads it: lines ended by a backslash go on,
# comments are spaces (one opened before the header name runs on to its
# end), and a directive may start with "%:".
include_lines() {
  xargs -0 -r awk '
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
      if (match(rest, /^<[^>]*>/))
        printf "%s\t%d\tangle\t%s\n", file, line, substr(rest, 2, RLENGTH - 2)
      else if (match(rest, /^"[^"]*"/))
        printf "%s\t%d\tquoted\t%s\n", file, line, substr(rest, 2, RLENGTH - 2)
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
done < <(sources | include_lines)

# What the compiler opened, from the build's dependency records.
# "object<TAB>file" for every file of every object, each file by its resolved
# path; the first file of an object is its source.
opened_files() {
  local records
  records="$(ninja -C "$build" -t deps)" || return 1
  awk -v build="$build" '
    /^[^ \t]/ { object = $0; sub(/: #deps.*$/, "", object); next }
    NF { sub(/^[ \t]+/, ""); if ($0 !~ /^\//) $0 = build "/" $0; print object "\t" $0 }
  ' <<<"$records" >"$work/recorded"
  [ -s "$work/recorded" ] || return 1
  cut -f2 "$work/recorded" | sort -u >"$work/paths"
  tr '\n' '\0' <"$work/paths" | xargs -0 -r realpath -m -- >"$work/resolved"
  awk -F '\t' 'FILENAME == ARGV[1] { getline to <ARGV[2]; resolved[$0] = to; next }
    { print $1 "\t" resolved[$2] }' "$work/paths" "$work/resolved" "$work/recorded"
}

# The folders the build searches for headers, then the compiler's own, in
# the order a compiler searches them.
include_folders() {
  ninja -C "$build" -t commands | grep -oE -- ' -(I|isystem|iquote|idirafter) ?[^ ]+' |
    sed -E 's/^ -(I|isystem|iquote|idirafter) ?//' | awk '!seen[$0]++'
  local compiler
  compiler="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null)"
  "${compiler:-c++}" -xc++ -E -v - </dev/null 2>&1 |
    sed -n '/<\.\.\.> search starts here:/,/End of search list/p' | sed -n 's/^ //p'
}

# "file<TAB>line<TAB>kind<TAB>header<TAB>resolved path" for each include of
# the project files given on standard input (one a line, from the root): the
# file the compiler finds for it, or nothing when it finds none.
resolved_includes() {
  local folders=() folder file line kind header found here
  mapfile -t folders <"$work/folders"
  tr '\n' '\0' | include_lines >"$work/includes"
  while IFS=$'\t' read -r file line kind header; do
    found=""
    if [ "$kind" != macro ]; then
      if [[ "$header" = /* ]]; then
        [ -f "$header" ] && found="$header"
      else
        here="$root/${file%/*}"
        [[ "$file" = */* ]] || here="$root"
        [ "$kind" = quoted ] && [ -f "$here/$header" ] && found="$here/$header"
        if [ -z "$found" ]; then
          for folder in "${folders[@]}"; do
            [ -f "$folder/$header" ] && { found="$folder/$header"; break; }
          done
        fi
      fi
    fi
    printf '%s\t%s\t%s\t%s\t%s\n' "$file" "$line" "$kind" "$header" "$found"
  done <"$work/includes" >"$work/found"
  cut -f5 "$work/found" | sed 's/^$/./' | tr '\n' '\0' | xargs -0 -r realpath -m -- >"$work/found_resolved"
  paste "$work/found" "$work/found_resolved" | awk -F '\t' -v OFS='\t' '{ print $1, $2, $3, $4, ($5 == "" ? "" : $6) }'
}

# Each object of a production source that reaches a system header its folder
# may not include, through any project file it was built from.
check_opened() {
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  if ! opened_files >"$work/opened"; then
    echo "$build: no dependency records (a Ninja build folder, built): what the compiler opened cannot be checked"
    return 1
  fi
  # Project files: in the tree, outside the build and hidden folders.
  awk -F '\t' -v root="$root/" 'index($2, root) == 1 {
      rel = substr($2, length(root) + 1)
      if (rel !~ /^(build|build[-_][^\/]*|\.[^\/]+)\//) print $1 "\t" rel
    }' "$work/opened" >"$work/project"
  include_folders >"$work/folders"
  cut -f2 "$work/project" | sort -u | resolved_includes >"$work/includes_resolved"
  awk -F '\t' -v root="$root/" -v platform_only="^($platform_only)$" -v posix="^($posix)$" '
    # all: may include any header; posix: the POSIX headers but not the
    # platform-only ones; none.
    function may(file) {
      if (file ~ /^platform\// || file ~ /(^|\/)(tests|bench|fuzz)\//) return "all"
      if (file ~ /^common\//) return "posix"
      return "none"
    }
    # platform, posix or nothing: what a resolved system header is, by its
    # name under any folder the compiler searches.
    function kind_of(path,   i, name, kind) {
      kind = ""
      for (i = 1; i <= folders; ++i)
        if (index(path, folder[i]) == 1) {
          name = substr(path, length(folder[i]) + 1)
          if (name ~ platform_only) return "platform"
          if (name ~ posix) kind = "posix"
        }
      return kind
    }
    function allowed(who, kind) { return who == "all" || (who == "posix" && kind == "posix") }
    FILENAME == ARGV[1] { folder[++folders] = $0 "/"; gsub(/\/+$/, "/", folder[folders]); next }
    FILENAME == ARGV[2] {
      if ($3 == "macro") { kind = "macro"; text = "#include " $4 }
      else if (index($5, root) == 1) next  # a project file: read where it is opened
      else { kind = kind_of($5); text = $3 == "quoted" ? "\"" $4 "\"" : "<" $4 ">"; if (kind == "") next }
      n = ++includes[$1]; what[$1, n] = kind; line[$1, n] = $2; said[$1, n] = text
      next
    }
    # A new object: its first file is its source.
    $1 != object { object = $1; source = $2 }
    {
      from = may(source)
      if (from == "all" || may($2) == "all" && $2 ~ /^platform\//) next
      for (i = 1; i <= includes[$2]; ++i) {
        kind = what[$2, i]
        if (kind == "macro") {
          if (allowed(from, "platform") && allowed(may($2), "platform")) continue
          message = "the header is not written out, so its place cannot be checked"
        } else {
          if (allowed(from, kind) && allowed(may($2), kind)) continue
          message = kind == "platform" ? "only platform/ may include it" : "only platform/ and common/ may include it"
        }
        where = ($2 == source) ? "" : " through " $2 ":" line[$2, i]
        if (where == "") where = ":" line[$2, i]
        printf "%s%s: %s opened: %s\n", source, where, said[$2, i], message
      }
    }
  ' "$work/folders" "$work/includes_resolved" "$work/project" | sort -u
}

if [ -n "$build" ]; then
  opened="$(check_opened)" || found=1
  if [ -n "$opened" ]; then
    echo "$opened"
    found=1
  fi
fi

if [ "$found" = 1 ]; then
  echo "System headers belong behind platform/ (or common/ for file-system helpers)." >&2
  exit 1
fi
