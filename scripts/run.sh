#!/usr/bin/env bash
# Installs what the sandbox needs, builds it, and starts it.
# Arguments go to the program (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

install_packages "${BUILD_PACKAGES[@]}"
cmake --preset release >/dev/null
cmake --build --preset release --target accretion
exec build/release/accretion "$@"
