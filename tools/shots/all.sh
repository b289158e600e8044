#!/bin/sh
# Draws every committed picture of docs/ that the game itself draws, from the
# build in build/release (made first if missing or old): the game scene's
# sheets in docs/menus/ and the level sheet docs/levels.png (which a test
# compares with the committed files), then the headless game's screenshots of
# the front end, the controls panel, the ads and the level editor. Run it from anywhere after a
# screen change and commit what it redraws with the change.
# Usage: tools/shots/all.sh [BUILD_DIR]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
cd "$root"
if [ -f "$build/build.ninja" ]; then
    cmake --build "$build" --target steel-bastion menu-shots level-sheet
else
    cmake --preset release && cmake --build --preset release --target steel-bastion menu-shots level-sheet
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
"$build/menu-shots" docs/menus
"$build/level-sheet" docs/levels.png
sh tools/shots/frontend.sh "$build/steel-bastion" &
sh tools/shots/controls.sh "$build/steel-bastion" &
sh tools/shots/ads.sh "$build/steel-bastion" &
sh tools/shots/editor.sh "$build/steel-bastion" &
wait
# A picture whose pixels are as they were keeps its committed bytes: the
# scripts' encoder is not the one that made it, and a new file for the same
# picture is noise in the history.
if git rev-parse --git-dir >/dev/null 2>&1; then
    old=$(mktemp)
    git diff --name-only -- docs | grep '\.png$' | while read -r f; do
        if git show "HEAD:$f" > "$old" 2>/dev/null && "$build/menu-shots" --same-pixels "$old" "$f"; then
            git checkout -- "$f"
        fi
    done
    rm -f "$old"
fi
git status --short -- docs
