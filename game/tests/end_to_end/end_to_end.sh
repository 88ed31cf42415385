#!/bin/sh
# Starts the game on a copy of the demo tree with a script that saves the
# configuration and the console log and quits, then checks what it wrote; then
# starts it once with each renderer. Every run must end with code 0 and show
# no message box (boxes go to standard error when MOX_NONINTERACTIVE is 1).
# Usage: end_to_end.sh <game folder>
set -eu
. "$(dirname "$0")/../support/e2e_tree.sh" "$1"

# The copied tree finds its libraries relative to itself: every run path of
# its programs and libraries stays inside it, and a run loads nothing from the
# folder it was copied from.
for f in $(find . -type f \( -name '*.so' -o -name kordax_earlycut -o -name qbx_unpack \)); do
  for p in $(readelf -d "$f" | sed -n 's/.*R\(UN\)\{0,1\}PATH.*\[\(.*\)\]/\2/p' | tr ':' ' '); do
    case "$p" in
      '$ORIGIN'*) where=$(realpath -m "$(dirname "$f")/${p#\$ORIGIN}") ;;
      *) printf '%s: run path %s\n' "$f" "$p"; exit 1 ;;
    esac
    case "$where/" in "$(pwd -P)"/*) ;; *) printf '%s: run path %s leaves the tree\n' "$f" "$p"; exit 1 ;; esac
  done
done
printf '/quit\n' > scripts/quit.cfg
LD_DEBUG=libs ./kordax_earlycut /exec 'scripts\quit.cfg' 2>loaded.txt || { tail -20 loaded.txt; exit 1; }
if grep -q "$built/" loaded.txt; then grep "$built/" loaded.txt | head; echo 'the build folder was searched'; exit 1; fi
for lib in core_mox2.so engine_mox2.so libmox_win32.so base/gui_mox2.so; do
  grep -q "calling init: $(pwd -P)/$lib\$" loaded.txt || { echo "$lib not loaded from the tree"; exit 1; }
done
rm -f loaded.txt base/config.cfg
echo "the tree loads its own libraries"

run 'scripts\check.cfg'
cfg=base/config.cfg
test "$(grep -c '^seta ' $cfg)" -eq 26
test "$(grep -c '^sets ' $cfg)" -eq 12
test "$(grep -c '^unbindall$' $cfg)" -eq 1
grep -q '^bind UpArrow "_forward"$' $cfg
grep -q 'Config saved into base\\config.cfg' console.log

# Links put where the game writes, leading out of the tree: the game writes
# its own files in their place and the files outside stay as they were.
printf 'not the game'"'"'s\n' > "$outside/log"
cp "$outside/log" "$outside/config"
cp "$outside/log" "$outside/scratch"
rm -f console.log base/cache.tmp
ln -s "$outside/log" console.log
ln -s "$outside/config" base/config.cfg.new
ln -s "$outside/scratch" base/cache.tmp
printf '/savecfg\n/logconsole\n/quit\n' > scripts/links.cfg
run 'scripts\links.cfg'
for f in log config scratch; do test "$(cat "$outside/$f")" = "not the game's"; done
test ! -L console.log && grep -q 'Config saved into base\\config.cfg' console.log
test ! -L base/config.cfg && test "$(grep -c '^seta ' $cfg)" -eq 26
test ! -L base/cache.tmp
rm -f base/config.cfg.new
echo "links out of the tree left alone"

# A pack whose script unpacks to more than a game file may hold: refused on
# its header with a message, nothing unpacked, the game goes on.
if command -v rar >/dev/null 2>&1; then
  mkdir -p "$outside/stage/scripts"
  truncate -s 67108865 "$outside/stage/scripts/bomb.cfg"
  (cd "$outside/stage" && rar a -idq -ma5 -m5 "$tree/base/bomb.qbx" scripts/bomb.cfg >/dev/null)
  rm -rf "$outside/stage"
  printf '/exec scripts\\bomb.cfg\n/logconsole\n/quit\n' > scripts/run_bomb.cfg
  run 'scripts\run_bomb.cfg'
  grep -q '^ERROR: Cannot read scripts\\bomb.cfg from base\\bomb.qbx: it unpacks to 67108865 bytes, more than the 64 MiB a game file may hold.$' console.log
  test "$(wc -c < base/cache.tmp)" -lt 1000
  rm -f base/bomb.qbx
  echo "a pack bomb refused"
fi

for renderer in OpenGL OpenGL_noshader DirectX9 DirectX9_noshader; do
  printf 'sets renderer %s\n/quit\n' "$renderer" > scripts/renderer.cfg
  run 'scripts\renderer.cfg'
  echo "started with $renderer"
done
# A race loaded, then quit: the race's sounds are left to the end of the
# process, the sound device still closes.
printf '/loadrace hillclimb\n/logconsole\n/quit\n' > scripts/race.cfg
run 'scripts\race.cfg'
grep -q '^Race loaded: hillclimb' console.log
echo "quit during a race"
# Sound switched off in the settings: the game starts and stops as usual.
printf 'seta snd_master 0\n/quit\n' > scripts/sound.cfg
run 'scripts\sound.cfg'
echo "started with sound off"
# No sound device at all: the first sound cannot be made, and the game ends
# through the sound system's box with a status that is not 0.
status=0
ALSOFT_DRIVERS=nonexistent ./kordax_earlycut /exec 'scripts\sound.cfg' 2>stderr.txt || status=$?
stopped $status
grep -q '^\[CORE v2.3\] Could not create sound buffer.' stderr.txt || { cat stderr.txt; exit 1; }
echo "stopped without a sound device"

# A renderer that does not exist: the Hungarian box names it and suggests the
# other one, then "Failed to init game!", and the game stops.
printf 'sets renderer NoSuchRenderer\n' > scripts/renderer.cfg
status=0
./kordax_earlycut /exec 'scripts\renderer.cfg' 2>stderr.txt || status=$?
stopped $status
grep -q 'NoSuchRenderer fel' stderr.txt
grep -q 'DirectX9 m' stderr.txt
grep -q '^\[Kordax\] Failed to init game!' stderr.txt
# A configuration a player broke, with a window the engine cannot make and
# numbers that are none: the game starts with the defaults for those settings
# and says so in the log.
printf 'seta wnd_fullscreen 0\nseta wnd_width 100000\nseta wnd_height -5\nseta aniso_acc 1e40\nseta wnd_depth nan\nsets renderer OpenGL\nbind Tab /toggleconsole\n' > base/config.cfg
printf '/logconsole\n/quit\n' > scripts/broken.cfg
run 'scripts\broken.cfg'
grep -q '^\^3Warning! wnd_width takes whole numbers from 320 to 7680, not 100000; it stays 640.$' console.log
grep -q '^\^3Warning! wnd_height takes whole numbers from 200 to 4320, not -5; it stays 480.$' console.log
grep -q '^\^3Warning! aniso_acc takes whole numbers from 0 to 16, not 1e40; it stays 0.$' console.log
echo "started with a broken configuration"
echo "end-to-end check passed"
