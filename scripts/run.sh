#!/usr/bin/env bash
# Sets up the machine, builds the game and the demo game tree, and starts the
# game on it. Extra arguments go to the game's command line (one console command).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --deps
GAME_DIR=build/default/game
# Only what playing needs: the program (which brings the libraries it links
# and loads) and the demo tree; the tests and benchmarks are scripts/test.sh's.
cmake --preset default
cmake --build --preset default --target kordax_earlycut demo_tree
if [ ! -x "$GAME_DIR/kordax_earlycut" ]; then
  echo "The game program $GAME_DIR/kordax_earlycut is missing after the build: see the build output above." >&2
  exit 1
fi
# Without any sound device the game would stop at its first sound: play silent.
if [ -z "${ALSOFT_DRIVERS:-}" ] && ! ls /dev/snd/pcm* >/dev/null 2>&1 \
   && [ ! -S "${XDG_RUNTIME_DIR:-/run/user/$(id -u)}/pulse/native" ]; then
  echo "No sound device found: the game runs without sound."
  export ALSOFT_DRIVERS=null
fi
cd "$GAME_DIR"
exec ./kordax_earlycut "$@"
