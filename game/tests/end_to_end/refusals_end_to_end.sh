#!/bin/sh
# Files the game reads, with a FIFO, a folder, nothing, a link to nothing or
# a link in a loop at their names, or a name leading out of the tree: each is
# told in one line that names the file and the cause, and nothing that was
# refused is said to have loaded. An empty script, list or menu is told too.
# Usage: refusals_end_to_end.sh <game folder>
set -eu
. "$(dirname "$0")/../support/e2e_tree.sh" "$1"
printf '/loadrace demo\n/logconsole\n/quit\n' > scripts/race.cfg
mkdir "$outside/kept"
keep() { mkdir -p "$outside/kept/$(dirname "$1")"; mv "$1" "$outside/kept/$1"; }
restore() { rm -rf "$1"; mv "$outside/kept/$1" "$1"; }

# put <kind> <path>: what a player's tree may hold where a file should be.
put() {
  if [ -e "$2" ]; then keep "$2"; fi
  case $1 in
    fifo) mkfifo "$2" ;;
    folder) mkdir "$2" ;;
    missing) ;;
    dangling) ln -s gone.file "$2" ;;
    loop) ln -s "$(basename "$2")" "$2" ;;
  esac
}
told() {
  grep -qF -- "$1" console.log || { echo "not told ($kind): $1"; grep -aiE 'warn|error' console.log | head -40; exit 1; }
}

first=models/gate.ms3d
second="music/demo.wav textures/terrain.tga shaders/default.fs fonts/menu.dat gui/help.txt game/sounds"
lists="fonts/fontlist textures/notex.tga gui/menus.txt vehicles/mini.kdx"
for kind in fifo folder missing dangling loop; do
  case $kind in
    fifo) why='it is a FIFO, not a file'; listed=$why ;;
    folder) why='it is a folder, not a file'; listed=$why ;;
    missing) why='no such file'; listed='not found' ;;
    dangling) why='it is a link to a file that is not there'; listed=$why ;;
    loop) why='it is a link that leads round in a loop'; listed=$why ;;
  esac

  # What a race and the start read.
  for f in $first $second; do put $kind $f; done
  if [ $kind = dangling ] || [ $kind = loop ]; then put $kind base/linked.qbx; fi
  run 'scripts\race.cfg'
  told "^1Model load error!^3 Header incorrect in file^5 models\\gate.ms3d"
  told "^3models\\gate.ms3d cannot be read: $why."
  told "^3Warning! Music not loaded: music\\demo.wav: $why."
  if grep -q '^Music loaded' console.log; then echo "music refused ($kind) said to have loaded"; exit 1; fi
  told "^3Warning! textures\\terrain.tga cannot be read: $why; textures\\notex.tga stands in."
  told "^1ERROR! shaders\\default.fs cannot be read either: $why."
  told "^3Warning! Font menu could not be loaded: fonts\\menu.dat: $why."
  told "^3Warning! gui\\help.txt is not read: $listed."
  told "^3Warning! game\\sounds is not read: $listed."
  if [ $kind = dangling ] || [ $kind = loop ]; then
    told "ERROR: Pack base\\linked.qbx cannot be read: $why."
    rm base/linked.qbx
  fi
  grep -q '^Race loaded: demo' console.log
  for f in $first $second; do restore $f; done

  # The lists the start reads, and the image that stands in for a missing one.
  for f in $lists; do put $kind $f; done
  keep textures/cone.tga
  run 'scripts\race.cfg'
  told "^3Warning! fonts\\fontlist is not read: $listed."
  told "^3Warning! gui\\menus.txt is not read: $listed."
  told "^3Warning! textures\\cone.tga cannot be read: no such file; textures\\notex.tga stands in."
  told "^1ERROR! textures\\notex.tga cannot be read either: $why."
  if [ $kind = missing ]; then car='not found or empty'; else car="cannot be read: $why"; fi
  told "^3Warning! car file vehicles\\mini.kdx $car."
  told "^3Warning! KDX_CAR load error: kdx_car mini 0 0 0 0"
  told "^3The car mini (vehicles\\mini.kdx) cannot be made: car without a wheel model."
  if grep -qF "Texture 'cone.tga' loaded" console.log; then echo "a texture not read ($kind) said to have loaded"; exit 1; fi
  for f in $lists textures/cone.tga; do restore $f; done

  # The main menu, which the game cannot go without: the box and the log
  # name the file and the cause, and the start stops.
  put $kind gui/main.gui
  rm -f console.log
  status=0
  ./kordax_earlycut /exec 'scripts\race.cfg' 2>stderr.txt || status=$?
  stopped $status
  grep -qF "The main menu gui\\main.gui cannot be read: $listed." stderr.txt || { cat stderr.txt; exit 1; }
  told "^1ERROR! gui\\main.gui cannot be read: $listed."
  restore gui/main.gui
  echo "$kind: every file told with its cause"
done

# Names that lead out of the tree, from a race file.
{ cat races/demo.dat; printf '/music ..\\..\\outside\n/addobj static ..\\..\\gate.ms3d 0 0 0 0\n'; } > races/leaving.dat
printf '/loadrace leaving\n/logconsole\n/quit\n' > scripts/leaving.cfg
run 'scripts\leaving.cfg'
kind=leaving
told "^3Warning! Music not loaded: music\\..\\..\\outside.wav: the path leaves the game folder or is too long."
told "^1Model load error!^3 Header incorrect in file^5 models\\..\\..\\gate.ms3d"
told "^3models\\..\\..\\gate.ms3d cannot be read: the path leaves the game folder or is too long."
echo "names leading out of the tree told"

# Empty files: a script, a menu file, the configuration; and music that is
# no sound, which is told and not said to have loaded.
printf 'not a sound\n' > music/demo.wav
: > scripts/empty.cfg
: > gui/results.menu
: > base/config.cfg
printf '/exec scripts\\empty.cfg\n/loadrace demo\n/logconsole\n/quit\n' > scripts/empty_run.cfg
run 'scripts\empty_run.cfg'
kind=empty
told "^3Warning! scripts\\empty.cfg is empty: there is nothing in it to read."
told "^3Warning! gui\\results.menu is empty: there is nothing in it to read."
told "^3Warning! base\\config.cfg is empty: there is nothing in it to read."
told "^3Warning! Music not loaded: music\\demo.wav."
if grep -q '^Music loaded' console.log; then echo "music that is no sound said to have loaded"; exit 1; fi
echo "empty files and music that is no sound told"
echo "refusals end-to-end check passed"
