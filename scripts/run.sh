#!/usr/bin/env bash
# Sets up the machine, builds the game and the demo game tree, and starts the
# game on it. Extra arguments go to the game's command line (one console command).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
GAME_DIR=build/default/game
if cmake --build --preset default --target help 2>/dev/null | grep -q '^demo_tree:'; then
  cmake --build --preset default --target demo_tree
fi
if [ ! -x "$GAME_DIR/kordax_earlycut" ]; then
  echo "The game program is not built yet. What exists today are the libraries"
  echo "and their tests; run scripts/test.sh to build and check them."
  exit 0
fi
# Without any sound device the game would stop at its first sound: play silent.
if [ -z "${ALSOFT_DRIVERS:-}" ] && ! ls /dev/snd/pcm* >/dev/null 2>&1 \
   && [ ! -S "${XDG_RUNTIME_DIR:-/run/user/$(id -u)}/pulse/native" ]; then
  echo "No sound device found: the game runs without sound."
  export ALSOFT_DRIVERS=null
fi
cd "$GAME_DIR"
exec ./kordax_earlycut "$@"
