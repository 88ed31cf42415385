#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz") and runs each one for a bounded
# time, starting from the fixtures its seed generator writes.
#   FUZZ_SECONDS=30 scripts/fuzz.sh [target...]
# MOX_WERROR=ON (as scripts/test.sh sets it) fails the build on a warning.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${FUZZ_SECONDS:-30}"
SLOW_INPUT=20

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
  for f in "$BIN"/*; do
    [ -x "$f" ] && [ -f "$f" ] && targets+=("$(basename "$f")")
  done
fi
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 MOX_NONINTERACTIVE=1
# Sound on OpenAL Soft's null output; Mesa draws on the calling thread.
export ALSOFT_DRIVERS=null LP_NUM_THREADS=0
for t in "${targets[@]}"; do
  corpus="build/fuzz/corpus/$t"
  mkdir -p "$corpus"
  if [ -x "build/fuzz/fuzz-seeds/${t}_seeds" ]; then
    "build/fuzz/fuzz-seeds/${t}_seeds" "$corpus" || { echo "seeds of $t could not be written"; exit 1; }
  fi
  echo "-- $t (${SECONDS_EACH}s, $(ls "$corpus" | wc -l) seeds)"
  # The whole output goes to a log; a fault's input is kept beside it. One
  # input that runs longer than SLOW_INPUT seconds is a fault of its own (a
  # hang a player would meet), and it keeps each target within its time.
  log="build/fuzz/logs/$t.log"
  mkdir -p build/fuzz/logs build/fuzz/artifacts
  if "$BIN/$t" -max_total_time="$SECONDS_EACH" -timeout="$SLOW_INPUT" -print_final_stats=1 \
       -artifact_prefix="$PWD/build/fuzz/artifacts/$t-" "$corpus" >"$log" 2>&1; then
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|slowest_unit_time_sec|peak_rss_mb)' "$log"
  else
    tail -60 "$log"
    echo "fuzz target $t found a fault (input in build/fuzz/artifacts, log in $log)"
    exit 1
  fi
done
