#!/bin/sh
# Starts the game on a copy of the demo tree with a script that saves the
# configuration and the console log and quits, then checks what it wrote.
# Usage: end_to_end.sh <game folder>
set -eu
tree=$(mktemp -d /tmp/kordax_e2e_XXXXXX)
trap 'rm -rf "$tree"' EXIT
cp -a "$1"/. "$tree"/
rm -f "$tree/base/config.cfg" "$tree/console.log"
cd "$tree"
MOX_NONINTERACTIVE=1 ./kordax_earlycut '/exec scripts\check.cfg'
cfg=base/config.cfg
test "$(grep -c '^seta ' $cfg)" -eq 26
test "$(grep -c '^sets ' $cfg)" -eq 12
test "$(grep -c '^unbindall$' $cfg)" -eq 1
grep -q '^bind UpArrow "_forward"$' $cfg
grep -q 'Config saved into base\\config.cfg' console.log
echo "end-to-end check passed"
