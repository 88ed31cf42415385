#!/usr/bin/env bash
# Checks where headers are included. Outside platform/ a file may include
#   - the C and C++ standard headers;
#   - the project's own headers: files of the tree (not of a build or hidden
#     folder), named from the root, from the including file's folder, or by
#     their Windows names from the layer's include folder (platform/include);
#   - the headers of the portable libraries the game and its tools are built
#     on (OpenGL, Cg, FCL, UnRAR, FreeType, libpng);
#   - in common/ also the POSIX headers of its file and process helpers (not
#     sockets, SDL or OpenAL);
# everything else is the platform layer's. The tools in tools/ build the game
# tree wherever the game builds, so the rule holds for them as for the game.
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
#     the file being compiled. A header outside the tree is judged by its
#     name under the folders the compiler searches. A platform/ header is
#     the layer's interface: what it brings in is the layer's business.
#     System headers that bring in others are the system's business.
# Lists each offending file, line and header, and fails when there is one;
# an include whose header is not written out (a macro) fails too, since the
# check cannot tell what it brings in.
set -euo pipefail
root="$(cd "${1:-$(dirname "$0")/..}" && pwd -P)"
build="${2:-}"
[ -z "$build" ] || build="$(cd "$build" && pwd -P)"
cd "$root"

# Header names as extended regular expressions, whole names only.
words() { local IFS='|'; echo "$*" | sed 's/\./\\./g; s/+/\\+/g'; }
standard="$(words \
  assert.h complex.h ctype.h errno.h fenv.h float.h inttypes.h iso646.h limits.h locale.h math.h setjmp.h \
  signal.h stdalign.h stdarg.h stdatomic.h stdbit.h stdbool.h stdckdint.h stddef.h stdint.h stdio.h stdlib.h \
  stdnoreturn.h string.h tgmath.h threads.h time.h uchar.h wchar.h wctype.h \
  cassert ccomplex cctype cerrno cfenv cfloat cinttypes ciso646 climits clocale cmath csetjmp csignal cstdalign \
  cstdarg cstdbool cstddef cstdint cstdio cstdlib cstring ctgmath ctime cuchar cwchar cwctype \
  algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex concepts \
  condition_variable coroutine deque exception execution expected filesystem flat_map flat_set format \
  forward_list fstream functional future generator initializer_list iomanip ios iosfwd iostream istream \
  iterator latch limits list locale map mdspan memory memory_resource mutex new numbers numeric optional \
  ostream print queue random ranges ratio regex scoped_allocator semaphore set shared_mutex source_location \
  span spanstream sstream stack stacktrace stdexcept stdfloat stop_token streambuf string string_view \
  strstream syncstream system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set \
  utility valarray variant vector version)"
libraries='GL/gl\.h|GL/glu\.h|Cg/cg\.h|Cg/cgGL\.h|fcl/.*|unrar/dll\.hpp|ft2build\.h|freetype/.*|png\.h'
platform_only='SDL[^/>"]*\.h|SDL2/.*|AL/.*|al\.h|alc\.h|sys/socket\.h|sys/un\.h|sys/select\.h|netdb\.h|netinet/.*|arpa/.*|net/.*|ifaddrs\.h'
posix='unistd\.h|sys/.*|dirent\.h|fcntl\.h|strings\.h|pthread\.h|dlfcn\.h|poll\.h|termios\.h|glob\.h|fnmatch\.h|pwd\.h|grp\.h|spawn\.h|semaphore\.h|sched\.h|libgen\.h|ftw\.h|syslog\.h|utime\.h|wordexp\.h|mqueue\.h|aio\.h|regex\.h'

# The includes of the files outside platform/ that their names alone do not
# allow, each with what the name is: posix (common/ may include it), layer
# (only platform/ may) or macro. A project header is among them: whether its
# name is a file of the tree is asked next.
not_allowed_by_name() {
  awk -F '\t' -v OFS='\t' -v standard="^($standard)$" -v libraries="^($libraries)$" \
    -v platform_only="^($platform_only)$" -v posix="^($posix)$" '
    $1 ~ /^platform\// { next }
    $3 == "macro" { print $0, "macro"; next }
    $4 ~ standard || $4 ~ libraries { next }
    $4 ~ platform_only { print $0, "layer"; next }
    $4 ~ posix { if ($1 !~ /^common\//) print $0, "posix"; next }
    { print $0, "layer" }
  '
}

# True when an include of `file` names a file of the tree: from the file's
# folder (quoted), from the root, or from the layer's include folder; "." and
# ".." are folded as written, and a name that climbs out of the root or into
# a build or hidden folder is not the tree's.
project_header() {
  local file="$1" kind="$2" header="$3" base path part parts rel
  [[ "$header" = /* ]] && return 1
  local bases=("" platform/include)
  [ "$kind" = quoted ] && [[ "$file" = */* ]] && bases=("${file%/*}" "${bases[@]}")
  for base in "${bases[@]}"; do
    path="${base:+$base/}$header"
    if [[ "/$path/" = */./* || "/$path/" = */../* || "$path" = *//* ]]; then
      rel=()
      IFS=/ read -ra parts <<<"$path"
      for part in "${parts[@]}"; do
        case "$part" in
          "" | .) ;;
          ..) [ ${#rel[@]} -gt 0 ] || continue 2; unset 'rel[-1]' ;;
          *) rel+=("$part") ;;
        esac
      done
      printf -v path '%s/' "${rel[@]}"
      path="${path%/}"
    fi
    [[ "$path/" =~ ^(build|build[-_][^/]*|\.[^/]+)/ ]] && continue
    [ -n "$path" ] && [ -f "$root/$path" ] && return 0
  done
  return 1
}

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
while IFS=$'\t' read -r file line kind header header_kind; do
  if [ "$kind" = macro ]; then
    echo "$file:$line: #include $header: the header is not written out, so its place cannot be checked"
  elif project_header "$file" "$kind" "$header"; then
    continue
  elif [ "$header_kind" = posix ]; then
    echo "$file:$line: $header: only platform/ and common/ may include <$header>"
  else
    echo "$file:$line: $header: only platform/ may include <$header>"
  fi
  found=1
done < <(sources | include_lines | not_allowed_by_name)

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
  awk -F '\t' -v root="$root/" -v standard="^($standard)$" -v libraries="^($libraries)$" \
    -v platform_only="^($platform_only)$" -v posix="^($posix)$" '
    # all: may include any header; common: the POSIX headers too; none: the
    # standard and library headers only.
    function may(file) {
      if (file ~ /^platform\// || file ~ /(^|\/)(tests|bench|fuzz)\//) return "all"
      if (file ~ /^common\//) return "common"
      return "none"
    }
    # What a resolved header outside the tree is, by its names under the
    # folders the compiler searches: the most any of them allows; layer
    # (platform/ only) when none allows it or it lies under none.
    function rank(name) {
      if (name ~ standard || name ~ libraries) return 3
      if (name ~ platform_only) return 1
      if (name ~ posix) return 2
      return 1
    }
    function kind_of(path,   i, best, r) {
      best = 1
      for (i = 1; i <= folders; ++i)
        if (index(path, folder[i]) == 1) {
          r = rank(substr(path, length(folder[i]) + 1))
          if (r > best) best = r
        }
      return best == 3 ? "standard" : best == 2 ? "posix" : "layer"
    }
    function allowed(who, kind) {
      return who == "all" || kind == "standard" || (who == "common" && kind == "posix")
    }
    FILENAME == ARGV[1] { folder[++folders] = $0 "/"; gsub(/\/+$/, "/", folder[folders]); next }
    FILENAME == ARGV[2] {
      if ($3 == "macro") { kind = "macro"; text = "#include " $4 }
      else if (index($5, root) == 1) next  # a project file: read where it is opened
      else if ($5 == "") next  # not found: an include the compiler did not take
      else { kind = kind_of($5); text = $3 == "quoted" ? "\"" $4 "\"" : "<" $4 ">" }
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
          if (allowed(from, "layer") && allowed(may($2), "layer")) continue
          message = "the header is not written out, so its place cannot be checked"
        } else {
          if (allowed(from, kind) && allowed(may($2), kind)) continue
          message = kind == "layer" ? "only platform/ may include it" : "only platform/ and common/ may include it"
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
