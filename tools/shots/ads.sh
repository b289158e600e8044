#!/bin/sh
# Redraws the ads' screenshots in docs/ads/ with the headless game: the offer
# of a video for one more life, the rewarded video's page and the
# interstitial page after a game over, in four languages, and the banner
# beside the field at four screen shapes. The densest level with the tank
# standing still loses its last life; a first run finds when the offer and
# the interstitial come (the same in every language).
# Usage: tools/shots/ads.sh [path/to/steel-bastion]
set -eu
bin=${1:-build/release/steel-bastion}
out=docs/ads
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
run() {
    rm -rf "$tmp/prefs"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin" --headless --prefs-dir "$tmp/prefs" --window 1280x720 \
        --world 3 --level 35 "$@" >/dev/null 2>&1
}
first() { # dump file, python condition on the line j
    python3 -c "import json,sys
for l in open(sys.argv[1]):
    j = json.loads(l)
    if $2: print(j['t']); break" "$1"
}
# The second fire button held: the enemies come for the tank.
hold='2.40 pointer down 1073 593 id 1'
printf '%s\n' "$hold" > "$tmp/probe.txt"
run --until 60 --input "$tmp/probe.txt" --dump "$tmp/probe.jsonl" --dump-every 0.1
offer=$(first "$tmp/probe.jsonl" "j['ads']['offer']['shown']")
yes=$(python3 -c "print(round($offer + 0.3, 2))")
printf '%s\n%s press adsNo\n' "$hold" "$yes" > "$tmp/no.txt"
run --until 80 --input "$tmp/no.txt" --dump "$tmp/no.jsonl" --dump-every 0.1
page=$(first "$tmp/no.jsonl" "j['ads']['page']['open']")
for lang in English German Russian Chinese; do
    printf '%s\n%s press adsYes\n' "$hold" "$yes" > "$tmp/yes.txt"
    run --lang "$lang" --until "$(python3 -c "print($offer + 5)")" --input "$tmp/yes.txt" \
        --screenshot "$(python3 -c "print(round($offer + 0.2, 2))"):$out/offer_$lang.png" \
        --screenshot "$(python3 -c "print(round($offer + 4, 2))"):$out/rewarded_$lang.png"
    run --lang "$lang" --until "$(python3 -c "print($page + 3)")" --input "$tmp/no.txt" \
        --screenshot "$(python3 -c "print(round($page + 2, 2))"):$out/interstitial_$lang.png"
done
# The banner while a level plays, at each screen shape.
banner() { # window name
    rm -rf "$tmp/prefs"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin" --headless --prefs-dir "$tmp/prefs" --window "$1" \
        --world 1 --level 1 --until 4.1 --screenshot "4:$out/banner_$2.png" >/dev/null 2>&1
}
banner 960x720 4x3
banner 1152x720 16x10
banner 1280x720 16x9
banner 1680x720 21x9
