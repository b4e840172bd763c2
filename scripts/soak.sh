#!/usr/bin/env bash
# A long random-input soak on the sanitizer build: one frantic user's script
# per seed, run headless to its end and checked (exit 0, no sanitizer report,
# finite state within 10^7, no error in the log, registry and list agree).
#   scripts/soak.sh [--frames N] [--seed S] [--seeds COUNT]   (defaults: 10^6 frames, seed 1, one seed)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
cmake --preset asan >/dev/null
cmake --build --preset asan --target accretion accretion_soak
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The random user presses Save too: its saves stay in the build tree.
export XDG_DATA_HOME="$PWD/build/asan/soak-data"
exec build/asan/tests/accretion_soak "$@"
