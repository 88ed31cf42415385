#!/usr/bin/env bash
# Runs a benchmark program once, briefly, as a test (cmake/Mox.cmake): it
# must start, run the cases the arguments select without an error, and write
# their results. A benchmark nobody runs stops starting unseen; its figures
# are no verdict here.
#   run_benchmark_once.sh <program> [arguments...]
set -u
program=$1
shift
results=$(mktemp /tmp/mox_bench_results_XXXXXX)
trap 'rm -f "$results"' EXIT

"$program" --benchmark_out="$results" --benchmark_out_format=json "$@"
status=$?
if [ "$status" -ne 0 ]; then
  echo "$program ended with status $status"
  exit 1
fi
cases=$(grep -c '"run_name":' "$results")
if [ "$cases" -eq 0 ]; then
  echo "$program wrote no results"
  exit 1
fi
if grep -q '"error_occurred": true' "$results"; then
  echo "$program: cases that failed:"
  grep -E '"(run_name|error_message)":' "$results" | grep -B1 '"error_message"'
  exit 1
fi
echo "$program: $cases cases ran and wrote their results"
