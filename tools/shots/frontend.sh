#!/bin/sh
# Redraws the front end's screenshots in docs/frontend/ with the headless
# game: the splash, the main menu, the carousel moved on and the level grid
# after the cartridge intro, in four languages at 16:9 and in English at the
# other screen shapes. Usage: tools/shots/frontend.sh [path/to/steel-bastion]
set -eu
bin=${1:-build/release/steel-bastion}
out=docs/frontend
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
cat > "$tmp/run.txt" <<'SCRIPT'
4.00 press RightArrow
5.20 press 4
SCRIPT
shoot() { # language window name-suffix
    rm -rf "$tmp/prefs"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin" --headless --prefs-dir "$tmp/prefs" --lang "$1" \
        --window "$2" --input "$tmp/run.txt" --until 8 \
        --screenshot "1:$out/splash_$3.png" --screenshot "3.9:$out/menu_$3.png" \
        --screenshot "5.1:$out/carousel_$3.png" --screenshot "7.9:$out/grid_$3.png" >/dev/null 2>&1
}
for lang in English German Russian Chinese; do shoot "$lang" 1280x720 "$lang"; done
shoot English 960x720 4x3
shoot English 1152x720 16x10
shoot English 1440x720 2x1
shoot English 1680x720 21x9
# The splash is the same picture at every shape but for its language.
for f in "$out"/splash_*.png; do
    case "$f" in *_English.png|*_Russian.png) ;; *) rm "$f" ;; esac
done
