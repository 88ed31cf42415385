# Sourced by the end-to-end scripts: a copy of the built game tree, entered,
# and a folder beside it for what lies out of the tree, both removed at exit;
# the leak checker's suppressions for a whole game; run and stopped.
# Usage: . e2e_tree.sh <game folder>
set -eu
tree=$(mktemp -d /tmp/kordax_e2e_XXXXXX)
outside=$(mktemp -d /tmp/kordax_outside_XXXXXX)
trap 'rm -rf "$tree" "$outside"' EXIT
built=$(cd "$1" && pwd -P)
cp -a "$1"/. "$tree"/
rm -f "$tree/base/config.cfg" "$tree/console.log"
cd "$tree"
export MOX_NONINTERACTIVE=1

# Under the leak checker: the menus and their quads belong to the menu
# library's globals and live until the process ends; unloading the library at
# shut-down, as the game does, leaves them unreachable. Added to the project's
# own suppressions.
case "${LSAN_OPTIONS:-}" in
  *suppressions=*)
    project=$(echo "$LSAN_OPTIONS" | tr ':' '\n' | sed -n 's/^suppressions=//p')
    { cat "$project" 2>/dev/null
      printf 'leak:load_menus\nleak:gui_proc_rect_create\nleak:gui_proc_rect_set\n'
    } > "$tree/lsan.supp"
    export LSAN_OPTIONS="suppressions=$tree/lsan.supp:print_suppressions=0" ;;
esac

# run <script>: the game with "/exec <script>" as its command line, which
# must end with 0 and show no message box.
run() {
  if ! ./kordax_earlycut /exec "$1" 2>stderr.txt; then
    cat stderr.txt; printf 'kordax_earlycut failed with %s\n' "$1"; exit 1
  fi
  if grep -q '^\[\(Kordax\|CORE v2.3\|MOX v2.3\)\]' stderr.txt; then
    cat stderr.txt; printf 'a message box was shown with %s\n' "$1"; exit 1
  fi
  # The sound library names a device left open when the process ends.
  if grep -q 'device not closed' stderr.txt; then
    cat stderr.txt; printf 'the sound device was left open with %s\n' "$1"; exit 1
  fi
}

# stopped <status>: the run just made stopped, not quit: its status is not 0.
stopped() {
  if [ "$1" -eq 0 ]; then cat stderr.txt; echo 'a stop ended with status 0'; exit 1; fi
}
