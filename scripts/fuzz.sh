#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz") and runs each one for a bounded
# time, starting from the fixtures its seed generator writes and from the
# corpus kept in the repository (fuzz/corpus/<target>), which earlier, longer
# runs grew.
#   FUZZ_SECONDS=30 scripts/fuzz.sh [target...]
# MOX_WERROR=ON (as scripts/test.sh sets it) fails the build on a warning.
# Growing the kept corpus (see docs/developing.md): a longer run, then what it
# found beyond the seeds is minimised into fuzz/corpus/<target>.
#   FUZZ_GROW=1 FUZZ_SECONDS=600 scripts/fuzz.sh [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${FUZZ_SECONDS:-30}"
SLOW_INPUT=20
GROW="${FUZZ_GROW:-0}"
KEEP_KB="${FUZZ_KEEP_KB:-256}"  # the most a target's kept corpus may hold
KEPT=fuzz/corpus

cmake --preset fuzz ${MOX_WERROR:+-DMOX_WERROR="$MOX_WERROR"} >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

# The seeds come from the demo game tree, which the normal build makes.
export MOX_DEMO_TREE="$PWD/build/default/game"
if [ ! -f "$MOX_DEMO_TREE/vehicles/mini.kdx" ]; then
  cmake --preset default >/dev/null
  cmake --build --preset default --target demo_tree -j "$(nproc)"
fi

BIN=build/fuzz/fuzz
[ -d "$BIN" ] || { echo "no fuzz targets yet"; exit 0; }
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  # Every target is named <name>_fuzzer; the helper programs the libraries
  # start (the shader compiler) lie beside them and are not targets.
  for f in "$BIN"/*_fuzzer; do
    [ -x "$f" ] && [ -f "$f" ] && targets+=("$(basename "$f")")
  done
fi
# The sanitizers' options the tests run with too.
set -a
MOX_SOURCE_DIR="$PWD"
. cmake/sanitizer_options.sh
set +a
export MOX_NONINTERACTIVE=1
# Sound on OpenAL Soft's null output; Mesa draws on the calling thread.
export ALSOFT_DRIVERS=null LP_NUM_THREADS=0
# One target: its seeds, a bounded run, and (when growing) the merge into
# the kept corpus. Everything it prints goes to its own summary file, shown
# whole when it ends, so targets running side by side never mix their lines.
fuzz_one() {
  local t="$1"
  # A fresh working corpus each run: the seeds, and what this run finds.
  # The kept corpus is read, never written, while the target runs.
  corpus="build/fuzz/corpus/$t"
  seeds="build/fuzz/seeds/$t"
  rm -rf "$corpus" "$seeds"
  mkdir -p "$corpus" "$seeds" "$KEPT/$t"
  if [ -x "build/fuzz/fuzz-seeds/${t}_seeds" ]; then
    "build/fuzz/fuzz-seeds/${t}_seeds" "$seeds" || { echo "seeds of $t could not be written"; return 1; }
  fi
  cp -a "$seeds"/. "$corpus"/
  echo "-- $t (${SECONDS_EACH}s, $(ls "$seeds" | wc -l) seeds, $(ls "$KEPT/$t" | wc -l) kept)"
  # The whole output goes to a log; a fault's input is kept beside it. One
  # input that runs longer than SLOW_INPUT seconds is a fault of its own (a
  # hang a player would meet), and it keeps each target within its time.
  log="build/fuzz/logs/$t.log"
  mkdir -p build/fuzz/logs build/fuzz/artifacts
  if "$BIN/$t" -max_total_time="$SECONDS_EACH" -timeout="$SLOW_INPUT" -print_final_stats=1 \
       -artifact_prefix="$PWD/build/fuzz/artifacts/$t-" "$corpus" "$KEPT/$t" >"$log" 2>&1; then
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|slowest_unit_time_sec|peak_rss_mb)' "$log"
  else
    tail -60 "$log"
    echo "fuzz target $t found a fault (input in build/fuzz/artifacts, log in $log)"
    return 1
  fi
  if [ "$GROW" = 1 ]; then
    # The seeds first, then whatever else adds coverage to them, smallest
    # first; the kept corpus becomes that rest (the seeds are made anew by
    # every run and are not kept).
    merged="build/fuzz/merged/$t"
    rm -rf "$merged"
    mkdir -p "$merged"
    cp -a "$seeds"/. "$merged"/
    "$BIN/$t" -merge=1 -timeout="$SLOW_INPUT" "$merged" "$KEPT/$t" "$corpus" >"build/fuzz/logs/$t.merge.log" 2>&1 ||
      { tail -30 "build/fuzz/logs/$t.merge.log"; echo "merging the corpus of $t failed"; return 1; }
    (cd "$seeds" && ls -A) | while read -r seed; do rm -f "$merged/$seed"; done
    # Within the budget, the smallest inputs first: most of what the corpus
    # reaches, in a small share of its bytes.
    rm -rf "$KEPT/$t"
    mkdir -p "$KEPT/$t"
    room=$((KEEP_KB * 1024))
    find "$merged" -type f -printf '%s %f\n' | sort -n | while read -r size name; do
      [ "$size" -le "$room" ] || break
      cp "$merged/$name" "$KEPT/$t/"
      room=$((room - size))
    done
    echo "   kept: $(ls "$KEPT/$t" | wc -l) of $(ls "$merged" | wc -l) inputs, $(du -sk --apparent-size "$KEPT/$t" | cut -f1) KB"
  fi
}

# Each target runs on a processor of its own, FUZZ_JOBS (every processor) at a
# time: a target's time is its own wall time, so running them side by side
# gives each the same run as one after another.
JOBS="${FUZZ_JOBS:-$(nproc)}"
mkdir -p build/fuzz/logs
for t in "${targets[@]}"; do
  rm -f "build/fuzz/logs/$t.status"
  ( trap 'echo $? >"build/fuzz/logs/$t.status"' EXIT; fuzz_one "$t" ) >"build/fuzz/logs/$t.summary" 2>&1 &
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n || true; done
done
wait
failed=0
for t in "${targets[@]}"; do
  cat "build/fuzz/logs/$t.summary"
  [ "$(cat "build/fuzz/logs/$t.status" 2>/dev/null)" = 0 ] || failed=1
done
[ "$failed" = 0 ] || { echo "fuzzing found a fault: see the lines above"; exit 1; }
