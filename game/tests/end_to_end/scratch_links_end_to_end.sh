#!/bin/sh
# The pack library's scratch file, base\cache.tmp, as a link to each kind of
# file a player's tree may hold. A start, /loadrace demo and /quit replace the
# link with the game's own file and change nothing else in the tree: no file
# a link led to is emptied or written.
# Usage: scratch_links_end_to_end.sh <game folder>
set -eu
. "$(dirname "$0")/../support/e2e_tree.sh" "$1"
printf '/loadrace demo\n/logconsole\n/quit\n' > scripts/race.cfg
printf 'kept out of the tree\n' > "$outside/victim"

# Every file of the tree but the ones a run writes (the scratch file, the log):
# its size, the time it was last written (to the nanosecond) and its inode, so
# a write into it or a file put in its place shows; a link is listed as the
# link it is. The data files also with their checksums.
snapshot() {
  find . "$outside" \( -type f -o -type l \) ! -path ./base/cache.tmp ! -name console.log ! -name stderr.txt \
    ! -name before.txt ! -name after.txt -printf '%p %s %T@ %i %l\n' | sort
  find . -type f \( -name '*.cfg' -o -name '*.dat' -o -name '*.kdx' \) ! -path ./base/cache.tmp \
    -exec sha256sum {} + | sort -k 2
}

run 'scripts\race.cfg'  # makes base\config.cfg, as any first start does
mkdir -p base/folder
for target in ../base/config.cfg config.cfg ../races/hillclimb.dat ../vehicles/mini.kdx gone.tmp cache.tmp \
              "$outside/victim" folder; do
  rm -rf base/cache.tmp
  ln -s "$target" base/cache.tmp
  before=$(snapshot)
  run 'scripts\race.cfg'
  grep -q '^Race loaded: demo' console.log || { echo "the race did not load with the scratch file a link to $target"; exit 1; }
  if [ -L base/cache.tmp ] || [ ! -f base/cache.tmp ]; then
    echo "the scratch file is still a link to $target"; exit 1
  fi
  after=$(snapshot)
  if [ "$before" != "$after" ]; then
    echo "with the scratch file a link to $target, the tree changed:"
    printf '%s\n' "$before" > before.txt
    printf '%s\n' "$after" > after.txt
    diff before.txt after.txt || true
    exit 1
  fi
  test -d base/folder && test -z "$(ls -A base/folder)"
  echo "a scratch file linked to $target is replaced, and the tree is as it was"
done

# A hard link to a player's file: the scratch file takes a name of its own.
rm -f base/cache.tmp
ln races/hillclimb.dat base/cache.tmp
before=$(sha256sum races/hillclimb.dat base/config.cfg)
run 'scripts\race.cfg'
test "$before" = "$(sha256sum races/hillclimb.dat base/config.cfg)"
test "$(stat -c %h races/hillclimb.dat)" -eq 1
echo "a scratch file hard-linked to a race file leaves the race file whole"
echo "scratch links end-to-end check passed"
