#!/usr/bin/env bash
# Makes the pictures of the README again: builds the game, the demo tree and
# the screenshot tool, starts the game on a scratch copy of the tree under
# Xvfb, and writes the main menu, the race list, the settings, the controls
# and both demo races, as the game drew them, into docs/screenshots/.
#   scripts/screenshots.sh [renderer]     (default OpenGL)
set -euo pipefail
cd "$(dirname "$0")/.."

RENDERER="${1:-OpenGL}"
scripts/setup.sh --deps
cmake --preset default
cmake --build --preset default --target kordax_earlycut demo_tree screenshot

tree="$(mktemp -d /tmp/kordax_shots_XXXXXX)"
trap 'rm -rf "$tree"' EXIT
cp -a build/default/game/. "$tree"/
rm -f "$tree/base/config.cfg" "$tree/console.log"
out="$PWD/docs/screenshots"
tool="$PWD/build/default/tools/bin/screenshot"
mkdir -p "$out"
(cd "$tree" && MOX_NONINTERACTIVE=1 ALSOFT_DRIVERS=null \
  xvfb-run -a -s "-screen 0 1024x768x24" "$tool" "$RENDERER" "$out")
