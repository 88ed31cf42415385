#!/bin/sh
# The player's configuration through real starts of the game: a /savecfg line
# in base\config.cfg, or at the end of a script it runs, and lines ended by
# CR alone, CR LF or a mix. Each tree is started twice; after each start every
# setting and bind of the player's file is in it as the player had it.
# Usage: config_end_to_end.sh <game folder>
set -eu
. "$(dirname "$0")/../support/e2e_tree.sh" "$1"
printf '/quit\n' > scripts/quit.cfg

# The player's settings and binds, each line as /savecfg writes it.
cat > "$outside/mine.txt" <<'EOF'
seta wnd_width 1024
seta wnd_height 768
seta wnd_depth 32
seta wnd_fullscreen 0
seta filter_min 2
seta filter_mag 2
seta snd_volume 40
seta color_scale 0.5
sets player_name "Kept"
sets renderer "OpenGL"
sets lastcar "mini"
unbindall
bind Tab "/toggleconsole"
bind UpArrow "_forward"
bind DownArrow "_backward"
bind LeftArrow "_steerleft"
bind RightArrow "_steerright"
bind A "_shiftup"
bind Z "_shiftdown"
bind C "_cameranext"
bind X "_cameraprev"
bind R "_return"
bind F1 "/showMenu"
bind F2 "/com_showstat"
bind F5 "/say kept"
EOF

# kept <what>: every line of the player's file is in base\config.cfg, whatever
# ends the lines there.
kept() {
  tr '\r' '\n' < base/config.cfg > "$outside/now.txt"
  while IFS= read -r line; do
    grep -qxF "$line" "$outside/now.txt" || { cat base/config.cfg; echo "$1: lost: $line"; exit 1; }
  done < "$outside/mine.txt"
}

# started_twice <what>: two starts that quit at once, the file checked after each.
started_twice() {
  for start in first again; do
    run 'scripts\quit.cfg'
    kept "$1 ($start start)"
  done
}

# A /savecfg line at the top of the configuration: the save waits for the
# read's end, and the line stays.
{ printf '/savecfg\n'; cat "$outside/mine.txt"; } > base/config.cfg
started_twice 'a /savecfg line in config.cfg'
grep -qxF '/savecfg' base/config.cfg
echo "a /savecfg line of the configuration saves what the whole file says, start after start"

# The same at the end of a script the configuration runs first.
printf '/echo mine\n/savecfg\n' > scripts/mine.cfg
{ printf '/exec scripts\\mine.cfg\n'; cat "$outside/mine.txt"; } > base/config.cfg
started_twice 'a /savecfg line at the end of a script run by config.cfg'
grep -qxF '/exec scripts\mine.cfg' base/config.cfg
echo "a /savecfg line of a script the configuration runs saves what the whole file says"

# Lines ended by CR alone (an old editor), by CR LF, and a mix with a last
# line without its end; each with a comment the save keeps byte for byte.
for ends in cr crlf mixed; do
  case $ends in
    cr) { printf '// old editor\n/savecfg\n'; cat "$outside/mine.txt"; } | tr '\n' '\r' > base/config.cfg ;;
    crlf) { printf '// crlf\n/savecfg\n'; cat "$outside/mine.txt"; } | sed 's/$/\r/' > base/config.cfg ;;
    mixed) { printf '// mixed\r/savecfg\r\n'; cat "$outside/mine.txt"; } | awk 'NR % 2 { printf "%s\r", $0; next } { print }' \
             | head -c -1 > base/config.cfg ;;
  esac
  comment=$(head -c 16 base/config.cfg | tr '\r' '\n' | head -n 1)
  started_twice "lines ended by $ends"
  head -c ${#comment} base/config.cfg | grep -qxF "$comment"
done
echo "configurations with CR, CR LF and mixed line ends are read and saved whole"
