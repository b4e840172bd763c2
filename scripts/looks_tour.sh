#!/usr/bin/env bash
# Screenshots of the real window for judging the looks by eye: the start-up
# system at the default zoom, Earth, Saturn, Jupiter (also turned to show their
# terminator in the 3D view), a blue giant, a red dwarf
# and a black hole each up close in the top-down view and in the 3D view, a
# merger at its flash and the 3D view with its sky; at each screen size, with
# the real maps (stellarium-data) and with the procedural looks only.
#   scripts/looks_tour.sh OUT [WxH ...]    (default sizes: 1280x720 2560x1440)
# writes OUT/maps/WxH/NAME.png and OUT/procedural/WxH/NAME.png (TOUR_KINDS=maps
# or =procedural for one of them), with the scripts that drew them and their
# logs in OUT/KIND/WxH/scripts. Needs a release build and xvfb-run; every run
# is seeded and on a fixed step, so the pictures repeat.
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $# -ge 1 ]] || { sed -n '2,11p' "$0"; exit 2; }
out=$(realpath -m "$1")
shift
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(1280x720 2560x1440)
game="$PWD/build/release/accretion"
[[ -x $game ]] || { echo "build the release preset first ($game)" >&2; exit 2; }
no_maps="$out/no-maps"  # a folder that is not there keeps the procedural looks

# `times N LINE...`: the lines repeated N times (a wheel turn lasts one frame).
times() { local n=$1 i; shift; for ((i = 0; i < n; ++i)); do printf '%s\n' "$@"; done; }

# `choose OPENER BUTTON`: a tool from the palette, OPENER "-" for a button of
# the main strip. The strip is scrolled to its end first (the pointer low on
# the left, over the strip at every size).
choose() {
  printf 'pointer 200 60\nwheel 10\nframes 2\n'
  [[ $1 == - ]] || printf 'click %s\nframes 30\n' "$1"
  printf 'click %s\nframes 2\n' "$2"
}
# The same on an emptied world.
pick() { printf 'frames 2\nclick ClearAll\nframes 2\n'; choose "$@"; }
# `place X Y DX DY`: the chosen body made at (X, Y) and thrown by a drag of
# (DX, DY) pixels beyond the drag threshold (0 0: at rest).
place() {
  local x=$1 y=$2
  printf 'pointer %d %d\ndown 0\nframes 1\npointer %d %d\nframes 1\npointer %d %d\nframes 1\nup 0\nframes 2\n' \
    "$x" "$y" $((x + 12)) "$y" $((x + $3)) $((y + $4))
}
# One body at the middle of the screen, drifting slowly; the camera follows it.
alone() { pick "$@"; place "$cx" "$cy" 24 0; }
# A yellow star at rest, which the camera follows to the middle of the screen.
star_at_rest() {
  pick starOptionsButton yellowStarButton
  place "$cx" "$cy" 0 0
  printf 'frames 150\nclick backButton\nframes 30\n'
}
# A planet to the right of a yellow star, lit from the side: held still there
# (the star would pull it in) and followed.
by_a_star() {
  star_at_rest
  choose "$@"
  place $((cx + cx * 2 / 3)) "$cy" 0 24
  printf 'click PauseTime\nframes 2\nclick rightArrow\nframes 60\n'
}

# The followed body up close: zoomed in all the way in the top-down view,
# then in the 3D view brought to its nearest distance.
close_ups() {
  local name=$1
  printf 'pointer %d %d\n' "$cx" "$((cy + cy / 2))"
  times 30 'wheel 1' 'frames 1'
  printf 'frames 20\nscreenshot %s/%s-2d.png\n' "$dir" "$name"
  printf 'click ToggleViewCameraFullScreen\nframes 10\npointer %d %d\n' "$cx" "$((cy + cy / 2))"
  times 30 'wheel 1' 'frames 1'
  printf 'frames 40\nscreenshot %s/%s-3d.png\n' "$dir" "$name"
}
# Then the 3D view turned a quarter round by a drag to the right, so that a
# planet's lit side, terminator and night side are seen together.
side_view() {
  local y=$((cy + cy / 4)) step
  printf 'pointer %d %d\ndown 0\nframes 15\n' "$cx" "$y"
  for step in 1 2 3 4 5 6 7 8 9; do printf 'pointer %d %d\nframes 1\n' $((cx + 25 * step)) "$y"; done
  printf 'up 0\nframes 20\nscreenshot %s/%s-3d-side.png\n' "$dir" "$1"
}

shoot() {  # shoot NAME: runs the script on stdin
  local name=$1
  cat >"$dir/scripts/$name.txt"
  xvfb-run -a -s "-screen 0 ${size}x24" "$game" --scene main --size "$size" --fixed-step --seed 1 \
    --analytics off "${maps[@]}" --script "$dir/scripts/$name.txt" >"$dir/scripts/$name.log" 2>&1 ||
    { echo "$name at $size failed: see $dir/scripts/$name.log" >&2; return 1; }
}

for kind in ${TOUR_KINDS:-maps procedural}; do
  maps=()
  [[ $kind == procedural ]] && maps=(--maps "$no_maps")
  for size in "${sizes[@]}"; do
    width=${size%x*} height=${size#*x}
    cx=$((width / 2)) cy=$((height / 2))
    dir="$out/$kind/$size"
    mkdir -p "$dir/scripts"
    printf 'frames 120\nscreenshot %s/start-2d.png\n' "$dir" | shoot start
    { by_a_star solarSystemOptionsButton earthButton; close_ups earth; side_view earth; } | shoot earth
    { by_a_star solarSystemOptionsButton saturnButton; close_ups saturn; side_view saturn; } | shoot saturn
    { by_a_star solarSystemOptionsButton jupiterButton; close_ups jupiter; side_view jupiter; } | shoot jupiter
    { alone starOptionsButton blueStarButton; close_ups blue-giant; } | shoot blue-giant
    { alone starOptionsButton redStarButton; close_ups red-dwarf; } | shoot red-dwarf
    { alone - blackHoleButton; close_ups black-hole; } | shoot black-hole
    # A rocky planet let go beside a yellow star falls into it: frames from
    # the moment they touch, the flash first, then its shock ring.
    { star_at_rest
      choose - rockyPlanetButton
      # A half-height of 20 units, whatever the strip's scroll left: out all
      # the way (500), then in by steps of 20.
      printf 'pointer %d %d\n' "$cx" "$((cy + cy / 2))"
      times 25 'wheel -1' 'frames 1'
      times 24 'wheel 1' 'frames 1'
      place $((cx + height / 4)) "$cy" 0 0
      printf 'frames 6\n'  # they touch in the sixth frame
      for shot in 1 2 3 4 5 6; do printf 'screenshot %s/merger-%d.png\nframes 2\n' "$dir" "$shot"; done; } | shoot merger
    # The 3D view of the start-up system, then turned by a drag to the right:
    # the sky turns with the camera.
    printf 'frames 60\nclick ToggleViewCameraFullScreen\nframes 30\nscreenshot %s/sky-3d.png\n' "$dir" |
      cat - <(printf 'pointer %d %d\ndown 0\nframes 15\n' "$cx" "$((cy + cy / 4))"
              for step in 1 2 3 4 5 6 7 8; do printf 'pointer %d %d\nframes 1\n' $((cx + width / 32 * step)) "$((cy + cy / 4))"; done
              printf 'up 0\nframes 5\nscreenshot %s/sky-3d-turned.png\n' "$dir") | shoot sky
  done
done
echo "screenshots in $out"
