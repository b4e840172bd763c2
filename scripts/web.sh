#!/usr/bin/env bash
# Installs what is missing, builds the browser build and serves the page on
# this machine only, printing its address. Ctrl-C stops the server.
#   scripts/web.sh              build and serve on port 8080
#   scripts/web.sh --port N     another port
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

port=8080
case "${1:-}" in
  "") ;;
  --port)
    port="${2:-}"
    [[ "$port" =~ ^[0-9]+$ ]] || { echo "usage: scripts/web.sh [--port N]" >&2; exit 2; }
    ;;
  *) echo "usage: scripts/web.sh [--port N]" >&2; exit 2 ;;
esac

install_packages "${BUILD_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
cmake --preset web >/dev/null
cmake --build --preset web
echo "Accretion is served at http://127.0.0.1:${port}/ (Ctrl-C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
