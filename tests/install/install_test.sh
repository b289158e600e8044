#!/usr/bin/env bash
# Installs the game into a temporary DESTDIR as `cmake --install` would for a
# real prefix, then checks what a desktop finds there, runs the installed
# binary headless through a level (it must take its assets from the install,
# not from this source tree), validates the menu entry and the metainfo with
# their standard tools when they are installed, and builds and opens the .deb.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
src=$2
app=com.steelbastion.SteelBastion
work=$(mktemp -d "${TMPDIR:-/tmp}/steel-install.$$.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
root=$work/root/usr
bin=$root/games/steel-bastion
[ -x "$bin" ] || fail "no installed binary at $bin"
# The debug file comes with a build that has debug information (the release
# preset's RelWithDebInfo, Debug); a plain Release build installs none.
debug=$root/lib/debug/games/steel-bastion.debug
with_debug=1
if command -v readelf >/dev/null && ! grep -q '\.debug_info' <<<"$(readelf -S --wide "$build/steel-bastion")"; then
  with_debug=0
fi
if [ $with_debug = 1 ]; then
  [ -s "$debug" ] || fail "missing lib/debug/games/steel-bastion.debug"
else
  [ ! -e "$debug" ] || fail "a debug file from a build without debug information"
fi
for f in share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
    share/man/man6/steel-bastion.6.gz share/doc/steel-bastion/copyright share/doc/steel-bastion/changelog.gz; do
  [ -s "$root/$f" ] || fail "missing $f"
done
for icon in "$src"/assets/icons/icon_*.png; do
  size=$(basename "$icon" .png); size=${size#icon_}
  cmp -s "$icon" "$root/share/icons/hicolor/${size}x${size}/apps/$app.png" || fail "icon ${size}x${size} not installed"
done
# DejaVu Sans is the system's where fonts-dejavu-core is installed: a link to
# it, not a copy (the game draws its text with it below).
font=$root/share/steel-bastion/assets/fonts/DejaVuSans.ttf
dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
# A root holding the game and, as the package's dependency would, the font.
with_system_font() {
  mkdir -p "$1$(dirname "$dejavu")"
  ln -sf "$dejavu" "$1$dejavu"
}
if [ -f "$dejavu" ]; then
  [ "$(readlink "$font")" = ../../../fonts/truetype/dejavu/DejaVuSans.ttf ] ||
    fail "DejaVuSans.ttf is not a relative link to $dejavu: $(readlink "$font")"
  with_system_font "$work/root"
fi
grep -v '^#' "$src/assets/packed.txt" | while read -r dir; do
  [ -n "$dir" ] || continue
  diff -r -x DejaVuSans.ttf "$src/assets/$dir" "$root/share/steel-bastion/assets/$dir" >/dev/null || fail "assets/$dir differs in the install"
done
[ -s "$font" ] || fail "no DejaVuSans.ttf in the install"

# The man page names every flag --help lists, and reads without a warning.
man_text=$(zcat "$root/share/man/man6/steel-bastion.6.gz")
"$bin" --help | grep -o '^  --[a-z-]*' | sed 's/^  //' | while read -r flag; do
  grep -qF -- "${flag//-/\\-}" <<<"$man_text" || fail "the man page lacks $flag"
done
if command -v man >/dev/null; then
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$root/share/man/man6/steel-bastion.6.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man page warnings: $warnings"
fi
[ ! -e "$root/share/steel-bastion/assets/levels-src" ] || fail "tool sources installed"
if command -v readelf >/dev/null; then
  grep -q '\.debug_info' <<<"$(readelf -S "$bin")" && fail "installed binary is not stripped"
  if [ $with_debug = 1 ]; then
    grep -q '\.gnu_debuglink' <<<"$(readelf -S "$bin")" || fail "installed binary does not name its debug file"
    grep -q '\.debug_info' <<<"$(readelf -S "$debug" 2>/dev/null)" || fail "debug file has no debug information"
  else
    grep -q '\.gnu_debuglink' <<<"$(readelf -S "$bin")" && fail "installed binary names a debug file there is not"
  fi
fi

# A level, with the settings in the per-user folder (a fresh HOME).
home=$work/home
mkdir -p "$home"
( cd "$work" && env -u XDG_DATA_HOME HOME="$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$bin" --headless --world 1 --level 1 --until 4 --dump "$work/d.jsonl" --screenshot 3:"$work/shot.png" \
    >"$work/run.txt" 2>&1 ) || { cat "$work/run.txt"; fail "installed binary failed"; }
grep -qF "[info] assets: $root/games/../share/steel-bastion/assets" "$work/run.txt" || { cat "$work/run.txt"; fail "assets not taken from the install"; }
[ -d "$home/.local/share/SteelBastion/SteelBastion" ] || fail "no per-user settings folder"
[ -s "$work/shot.png" ] || fail "no screenshot"
grep -q '"errors":\[\]' <<<"$(tail -n 1 "$work/d.jsonl")" || { tail -n 1 "$work/d.jsonl" | head -c 2000; fail "errors in the dump"; }

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/share/applications/$app.desktop" || fail "desktop-file-validate"
else
  echo "skipped: desktop-file-validate not installed (Debian desktop-file-utils)"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$root/share/metainfo/$app.metainfo.xml" || fail "appstreamcli validate"
else
  echo "skipped: appstreamcli not installed (Debian appstream)"
fi

# The .deb: built by CPack, its dependencies declared, its game runs from it.
if command -v cpack >/dev/null && command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null; then
  cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
  deb=$(ls "$work"/pkg/*.deb)
  depends=$(dpkg-deb -f "$deb" Depends)
  want=(libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libspng0 libpugixml1v5 zlib1g libstdc++6)
  [ ! -f "$dejavu" ] || want+=(fonts-dejavu-core)
  for lib in "${want[@]}"; do
    case "$depends" in *"$lib"*) ;; *) fail ".deb does not depend on $lib: $depends";; esac
  done
  grep -q '\.debug$' <<<"$(dpkg-deb -c "$deb")" && fail ".deb carries the debug file"
  dpkg-deb -x "$deb" "$work/deb"
  [ ! -f "$dejavu" ] || with_system_font "$work/deb"
  ( cd "$work" && HOME="$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
      "$work/deb/usr/games/steel-bastion" --headless --world 2 --level 1 --until 1 >"$work/deb.txt" 2>&1 ) \
    || { cat "$work/deb.txt"; fail "binary from the .deb failed"; }
  grep -qF "[info] assets: $work/deb/usr/games/../share/steel-bastion/assets" "$work/deb.txt" || fail ".deb assets not used"
  # What Debian's package checker would refuse: any error or warning.
  if command -v lintian >/dev/null; then
    status=0
    lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 || status=$?
    [ "$status" = 0 ] || { cat "$work/lintian.txt"; fail "lintian: errors or warnings on the .deb (status $status)"; }
    echo "lintian: no error or warning ($(grep -c '^[IP]: ' "$work/lintian.txt") informational tags)"
  else
    echo "skipped: lintian not installed (Debian lintian)"
  fi
  echo "deb: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB, Depends: $depends"
else
  echo "skipped: .deb check (needs cpack, dpkg-deb and dpkg-shlibdeps: Debian dpkg-dev)"
fi
echo "install test passed"
