#!/usr/bin/env bash
# Installs what the sandbox needs, builds it, and starts it.
#   scripts/run.sh [--no-maps] [program arguments (try --help)]
# --no-maps skips the real surface maps (stellarium-data, about 250 MB): the
# procedural looks stand in for them.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

packages=("${BUILD_PACKAGES[@]}" "${MAP_PACKAGES[@]}")
if [ "${1:-}" = --no-maps ]; then
  packages=("${BUILD_PACKAGES[@]}")
  shift
fi
install_packages "${packages[@]}"
cmake --preset release >/dev/null
cmake --build --preset release --target accretion
exec build/release/accretion "$@"
