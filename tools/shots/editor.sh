#!/bin/sh
# Redraws the level editor's pictures in docs/editor/ with the headless game:
# the editor with level 1 of world 1 taken as a start and a few cells painted
# by the keys (the cursor's frame on the field, woods chosen, the unsaved
# flag up, "ready to play" under the palette), in English, German, Russian and Chinese at 4:3, 16:10, 16:9 and
# 21:9; and the enemies chooser with a roster of the player's own at 16:9.
# Usage: tools/shots/editor.sh [path/to/steel-bastion]
set -eu
bin=${1:-build/release/steel-bastion}
out=docs/editor
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
cat > "$tmp/run.txt" <<'SCRIPT'
1.00 press ToolFromLevel
1.30 press FromTake
1.50 key down 4
1.55 key up 4
1.60 key down Up
1.65 key up Up
1.70 key down Space
1.75 key up Space
1.80 key down Left
1.85 key up Left
1.90 key down Space
1.95 key up Space
2.00 key down Left
2.05 key up Left
2.10 key down Space
2.15 key up Space
2.20 key down Up
2.25 key up Up
3.00 press ToolEnemies
3.20 press RosterLineNext
3.40 press RosterSlot4
3.60 press RosterSlot4
3.80 press RosterSlot20
SCRIPT
shoot() { # language window shape
    rm -rf "$tmp/prefs"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin" --headless --prefs-dir "$tmp/prefs" --lang "$1" \
        --window "$2" --scene 3 --input "$tmp/run.txt" --until 4.2 \
        --screenshot "2.8:$out/editor_$1_$3.png" --screenshot "4.1:$out/enemies_$1_$3.png" >/dev/null 2>&1
}
for lang in English German Russian Chinese; do
    shoot "$lang" 960x720 4x3
    shoot "$lang" 1152x720 16x10
    shoot "$lang" 1280x720 16x9
    shoot "$lang" 1680x720 21x9
done
# The chooser is a panel in the middle: one shape shows it.
for f in "$out"/enemies_*.png; do
    case "$f" in *_16x9.png) ;; *) rm "$f" ;; esac
done
