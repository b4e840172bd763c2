#!/usr/bin/env bash
# Memory over time: the peak resident memory of a 10^5-frame headless run of
# the 250-body main scene must stay within 10 % of a 10^4-frame run.
#   scripts/memory.sh [--frames N]   the short run's frames (default 10000; the long run does ten times as many)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

short=10000
case "${1:-}" in
  "") ;;
  --frames) short="${2:?--frames needs a number}" ;;
  *) echo "usage: scripts/memory.sh [--frames N]" >&2; exit 2 ;;
esac

install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
cmake --preset release >/dev/null
cmake --build --preset release --target accretion_memory
peak() { build/release/bench/accretion_memory "$1" | sed -n 's/.*peak resident memory \([0-9]*\) KiB/\1/p'; }
first="$(peak "$short")"
second="$(peak "$((short * 10))")"
echo "memory: ${short} frames: ${first} KiB; $((short * 10)) frames: ${second} KiB"
if [ "$((second * 10))" -gt "$((first * 11))" ]; then
  echo "memory: the long run's peak is more than 10 % above the short run's" >&2
  exit 1
fi
