#!/usr/bin/env bash
# Sets up the machine, builds, and runs the whole test suite:
#   1. the normal build (preset "default") and its tests,
#   2. the same under AddressSanitizer + UndefinedBehaviorSanitizer (preset "asan"),
#   3. every libFuzzer target for a short bounded time (preset "fuzz").
# A compiler warning fails the build here (MOX_WERROR), never in a play build.
# Window and rendering tests start their own Xvfb; no screen is needed.
#   scripts/test.sh           everything (what CI runs)
#   scripts/test.sh --quick   the normal build and its tests only
set -euo pipefail
cd "$(dirname "$0")/.."

QUICK=0
[ "${1:-}" = "--quick" ] && QUICK=1

export MOX_NONINTERACTIVE=1
JOBS="$(nproc)"
# ctest counts two slots for a test that computes and one for a test that
# mostly waits (cmake/Mox.cmake): twice as many slots as processors.
TEST_SLOTS=$((2 * JOBS))
# Each bounded fuzz run takes this many seconds of its own processor; CI runs
# every target for 30 s, as many targets at a time as there are processors.
export FUZZ_SECONDS="${FUZZ_SECONDS:-30}"
# Each step says when it starts, counted from the start of the run.
step() { echo "== $1 (at $((SECONDS / 60)) min $((SECONDS % 60)) s)"; }

scripts/setup.sh --deps

step "default build and tests"
cmake --preset default -DMOX_WERROR=ON
cmake --build --preset default -j "$JOBS"
ctest --preset default -j "$TEST_SLOTS"

[ "$QUICK" = 1 ] && exit 0

step "asan build and tests"
cmake --preset asan -DMOX_WERROR=ON
cmake --build --preset asan -j "$JOBS"
ctest --preset asan -j "$TEST_SLOTS"

step "fuzzing (bounded, ${FUZZ_SECONDS} s a target)"
MOX_WERROR=ON scripts/fuzz.sh
step "all tests passed"
