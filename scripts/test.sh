#!/usr/bin/env bash
# Installs what the build and the tests need, builds, and runs every test.
#   scripts/test.sh             release build
#   scripts/test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

preset=release
case "${1:-}" in
  "") ;;
  --sanitize) preset=asan ;;
  *) echo "usage: scripts/test.sh [--sanitize]" >&2; exit 2 ;;
esac

install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)"
# libFuzzer runs once, with the sanitizer suite; elsewhere the corpus is replayed as plain tests.
if [ "$preset" = asan ]; then
  scripts/fuzz.sh
fi
