#!/usr/bin/env bash
# Installs what the build and the tests need, builds, and runs every test.
#   scripts/test.sh             release build, then the browser build and its tests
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

# The browser build: its headless runs under node against the native ones,
# and the page in headless Chromium. The sanitizer run leaves it to the
# release run (the browser build has no sanitizers).
if [ "$preset" = release ]; then
  install_packages "${WEB_PACKAGES[@]}"
  cmake --preset web >/dev/null
  cmake --build --preset web
  XDG_CACHE_HOME="$PWD/build/release/test-cache" node --experimental-websocket --test tests/web/
fi
