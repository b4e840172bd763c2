#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (and ASan + UBSan) and runs
# each from its seed corpus in tests/fuzz/corpus/ for a bounded time. New
# inputs go to a scratch folder; a crashing input is kept in build/fuzz/crashes/.
#   scripts/fuzz.sh [--seconds N]   seconds per target (default 20)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=20
case "${1:-}" in
  "") ;;
  --seconds) seconds="${2:?--seconds needs a number}" ;;
  *) echo "usage: scripts/fuzz.sh [--seconds N]" >&2; exit 2 ;;
esac

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is missing; the test suite replays the seed corpus instead"
  exit 0
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
crashes="build/fuzz/crashes"
mkdir -p "$crashes"
for target in script run_options scene_data sandbox_file; do
  mkdir -p "$scratch/$target"
  log="$scratch/$target.log"
  if ! "build/fuzz/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$crashes/$target-" "$scratch/$target" "tests/fuzz/corpus/$target" \
      >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz: $target failed; the input is in $crashes/" >&2
    exit 1
  fi
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
  echo "fuzz: $target: ${runs:-?} executions in ${seconds} s, no fault"
done
