# Debian packages the project needs, and a helper that installs the missing
# ones (as root, or through sudo). Sourced by run.sh and test.sh.

BUILD_PACKAGES=(cmake ninja-build g++ pkg-config libglm-dev nlohmann-json3-dev libstb-dev
                libsdl2-dev libepoxy-dev fonts-dejavu-core)
# clang and its runtime libraries build the fuzz targets with libFuzzer.
TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libgl1-mesa-dri clang libclang-rt-dev)
# The browser build (WebAssembly through Emscripten, the font cut with
# fonttools) and the browser its tests drive. Node.js comes with the machine.
WEB_PACKAGES=(emscripten binaryen fonttools chromium)
# Real surface maps of the named bodies and a Milky Way panorama (about 250 MB);
# without them the procedural looks stand in. The tests do not need them.
MAP_PACKAGES=(stellarium-data)

install_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Missing packages: ${missing[*]}; run as root or install sudo." >&2
      return 1
    fi
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
