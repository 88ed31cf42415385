#!/bin/sh
# The game's files as a player's tree may hold them: special files where the
# game reads, a script that fans out, a configuration linked inside the tree
# or made read-only, base\ leading out of the tree, a library missing. Every
# start must come up at once or stop with a message that says why and a
# status that is not 0.
# Usage: files_end_to_end.sh <game folder>
set -eu
. "$(dirname "$0")/../support/e2e_tree.sh" "$1"
printf '/quit\n' > scripts/quit.cfg

# Special files where the game reads: the configuration, a script, a race, a
# menu texture, the sound list. Each is refused unopened with a message, and
# the game starts and quits at once (an open would wait for ever).
mkfifo base/config.cfg scripts/pipe.cfg races/pipe.dat fifo_cursor
mv gui/assets/gamecursor.tga "$outside/gamecursor.tga"
ln -s ../../fifo_cursor gui/assets/gamecursor.tga
mv game/sounds "$outside/sounds"
mkfifo game/sounds
printf '/exec scripts\\pipe.cfg\n/loadrace pipe\n/logconsole\n/quit\n' > scripts/fifos.cfg
timeout 120 ./kordax_earlycut /exec 'scripts\fifos.cfg' 2>stderr.txt || { cat stderr.txt; echo 'a FIFO stopped the game'; exit 1; }
grep -qF '^1ERROR! base\config.cfg is not read: it is a FIFO, not a file.' console.log
grep -qF '^3Warning! Script scripts\pipe.cfg not run: it is a FIFO, not a file.' console.log
grep -qF '^3Warning! Race pipe not loaded: races\pipe.dat: it is a FIFO, not a file.' console.log
grep -qF '^3Warning! game\sounds is not read: it is a FIFO, not a file.' console.log
if grep -q '^Race loaded: pipe' console.log; then echo 'a race that did not load was started'; exit 1; fi
test -p base/config.cfg && test -p game/sounds
rm -f base/config.cfg scripts/pipe.cfg races/pipe.dat fifo_cursor gui/assets/gamecursor.tga game/sounds
mv "$outside/gamecursor.tga" gui/assets/gamecursor.tga
mv "$outside/sounds" game/sounds
echo "special files refused unopened"

# A configuration that runs a script fanning out twenty times over: the start
# stops it at its budget and goes on, and the command line still runs. The
# configuration is a link to a file of the tree, and /savecfg writes through.
{ printf '/echo w\n'; for i in $(seq 20); do printf '/exec scripts\\fan.cfg\n'; done; } > scripts/fan.cfg
mkdir -p saves
printf 'sets renderer OpenGL\nseta wnd_fullscreen 0\n/exec scripts\\fan.cfg\n' > saves/mine.cfg
ln -s ../saves/mine.cfg base/config.cfg
printf '/savecfg\n/logconsole\n/quit\n' > scripts/log.cfg
started=$(date +%s)
timeout 120 ./kordax_earlycut /exec 'scripts\log.cfg' 2>stderr.txt || { cat stderr.txt; echo 'the fan-out script stopped the start'; exit 1; }
test $(($(date +%s) - started)) -lt 60
test "$(grep -c 'the rest of it is not run' console.log)" -eq 1
test -L base/config.cfg && test "$(grep -c '^seta ' saves/mine.cfg)" -eq 26
rm -rf saves base/config.cfg
echo "a script that fans out is stopped at its budget; a configuration linked inside the tree is written through"

# A configuration of hundreds of scripts run one after another, with binds
# before and after them, a comment and a line the game does not know: the
# start runs it whole, and a save and a start again keep every line of it.
{ printf '// mine\nbind Q "/say hi"\n'
  for i in $(seq 300); do printf '/echo s%s\n' "$i" > "scripts/s$i.cfg"; printf '/exec scripts\\s%s.cfg\n' "$i"; done
  printf 'frobnicate 3\nsets renderer OpenGL\nseta wnd_fullscreen 0\nseta snd_volume 33\nbind E "/echo e"\n'
} > base/config.cfg
printf '/savecfg\n/logconsole\n/quit\n' > scripts/save.cfg
for start in first again; do
  run 'scripts\save.cfg'
  grep -qF 's300' console.log
  if grep -q 'takes more work' console.log; then echo "the configuration was cut ($start start)"; exit 1; fi
  test "$(grep -c '^/exec scripts' base/config.cfg)" -eq 300
  grep -qxF '// mine' base/config.cfg && grep -qxF 'frobnicate 3' base/config.cfg
  grep -qxF 'seta snd_volume 33' base/config.cfg
  grep -qxF 'bind Q "/say hi"' base/config.cfg && grep -qxF 'bind E "/echo e"' base/config.cfg
done
rm -f base/config.cfg scripts/s*.cfg
echo "a configuration of hundreds of scripts is run whole and saved with every line it holds"

# A configuration its owner made read-only, for a player who is not root: the
# game says it could not save and leaves the file as it was.
player=yes
if [ "$(id -u)" -ne 0 ]; then
  as_player() { "$@"; }
elif setpriv --reuid=nobody --regid="$(id -gn nobody)" --clear-groups true 2>/dev/null; then
  as_player() { setpriv --reuid=nobody --regid="$(id -gn nobody)" --clear-groups env XAUTHORITY="$tree/xauth" "$@"; }
  if [ -n "${XAUTHORITY:-}" ]; then cp "$XAUTHORITY" "$tree/xauth"; fi
  chown -R nobody "$tree"
else
  player=no
fi
if [ $player = yes ]; then
  printf 'sets renderer OpenGL\nseta wnd_fullscreen 0\nsets player_name Frozen\n' > base/config.cfg
  chmod 0444 base/config.cfg
  printf 'sets player_name Changed\n/savecfg\n/logconsole\n/quit\n' > scripts/frozen.cfg
  as_player ./kordax_earlycut /exec 'scripts\frozen.cfg' 2>stderr.txt || { cat stderr.txt; exit 1; }
  grep -qF '^1Config could not be saved into base\config.cfg: Permission denied' console.log
  grep -q 'Frozen' base/config.cfg && test "$(stat -c %a base/config.cfg)" = 444
  chown -R "$(id -u)" "$tree"
  rm -f base/config.cfg
  echo "a read-only configuration left as it was"
else
  echo "skipped the read-only configuration: the game cannot be run as a user other than root here"
fi

# base\ as a link out of the tree: the game cannot write its scratch file,
# says why and stops.
mv base "$outside/base"
ln -s "$outside/base" base
status=0
./kordax_earlycut /exec 'scripts\quit.cfg' 2>stderr.txt || status=$?
stopped $status
grep -q 'This game requires writing to disk!' stderr.txt
grep -q 'base.cache.tmp cannot be written: its folder leads out of the game folder.' stderr.txt
rm base
mv "$outside/base" base
echo "base as a link out of the tree stops the game with its cause"

# The menu or the console library missing: the game says which and stops.
for lib in gui_mox2 console_mox2; do
  mv "base/$lib.so" "$outside/$lib.so"
  status=0
  ./kordax_earlycut /exec 'scripts\quit.cfg' 2>stderr.txt || status=$?
  stopped $status
  grep -q "^\[Kordax\] The .* library base.$lib.dll cannot be loaded!" stderr.txt || { cat stderr.txt; exit 1; }
  grep -q '^\[Kordax\] Failed to init game!' stderr.txt
  mv "$outside/$lib.so" "base/$lib.so"
done
echo "a missing menu or console library stops the game"
echo "files end-to-end check passed"
