#!/bin/sh
# Redraws the controls panel's screenshots in docs/controls/ with the headless
# game: from the main menu in four languages at 16:9 and in English at the
# other shapes, with a refused binding named on its message line; and from
# the in-game menu. Usage: tools/shots/controls.sh [path/to/steel-bastion]
set -eu
bin=${1:-build/release/steel-bastion}
out=docs/controls
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
# Fire's first key asked for, then W given: Up has it, and the panel says so.
cat > "$tmp/menu.txt" <<'SCRIPT'
4.00 press ControlsButton
4.50 press ControlsFire0
4.70 raw key W
SCRIPT
cat > "$tmp/game.txt" <<'SCRIPT'
3.00 press MenuButton
3.50 press ControlsButton
4.00 press ControlsMenu2
SCRIPT
shoot() { # language window name-suffix
    rm -rf "$tmp/prefs"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin" --headless --prefs-dir "$tmp/prefs" --lang "$1" \
        --window "$2" --input "$tmp/menu.txt" --until 5 --screenshot "4.9:$out/menu_$3.png" >/dev/null 2>&1
}
for lang in English German Russian Chinese; do shoot "$lang" 1280x720 "$lang"; done
shoot English 960x720 4x3
shoot English 1152x720 16x10
shoot English 1680x720 21x9
rm -rf "$tmp/prefs"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin" --headless --prefs-dir "$tmp/prefs" --lang Russian \
    --world 1 --level 1 --window 1280x720 --input "$tmp/game.txt" --until 4.5 \
    --screenshot "4.4:$out/ingame_Russian.png" >/dev/null 2>&1
