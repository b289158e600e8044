#!/usr/bin/env bash
# The install's split of the debug information (cmake/SplitDebug.cmake) for
# the build types a user may configure: a small program built with the flags
# of RelWithDebInfo and of Release, installed in turn into one prefix as
# `cmake --install` would, and once more as the .deb installs (no debug file).
# Usage: split_debug_test.sh SOURCE_DIR CXX "RELWITHDEBINFO FLAGS" "RELEASE FLAGS" OBJCOPY STRIP READELF
set -euo pipefail
src=$1 cxx=$2 withdebinfo=$3 release=$4 objcopy=$5 strip=$6 readelf=$7
work=$(mktemp -d "${TMPDIR:-/tmp}/steel-split.$$.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

printf 'int main(int argc, char**) { return argc - 1; }\n' >"$work/main.cpp"
bin=$work/root/games/steel-bastion
dbg=$work/root/lib/debug/games/steel-bastion.debug
sections() { "$readelf" -S --wide "$1"; }
# install FLAGS WITH_DEBUG_FILE: the program built with FLAGS, installed.
install() {
  mkdir -p "$(dirname "$bin")"
  # shellcheck disable=SC2086 # the flags are words
  "$cxx" $1 -o "$bin" "$work/main.cpp"
  cmake -DSTEEL_BIN="$bin" -DSTEEL_DEBUG_FILE="$dbg" -DSTEEL_WITH_DEBUG_FILE="$2" -DSTEEL_OBJCOPY="$objcopy" \
        -DSTEEL_STRIP="$strip" -DSTEEL_READELF="$readelf" -P "$src/cmake/SplitDebug.cmake" >"$work/log" 2>&1 ||
    { cat "$work/log"; fail "SplitDebug.cmake with $1"; }
  grep -q '\.debug_info' <<<"$(sections "$bin")" && fail "$1: the installed binary is not stripped"
  "$bin" || fail "$1: the stripped binary does not run"
}

install "$withdebinfo" ON
grep -q '\.debug_info' <<<"$(sections "$dbg")" || fail "RelWithDebInfo: the debug file has no debug information"
grep -q '\.gnu_debuglink' <<<"$(sections "$bin")" || fail "RelWithDebInfo: the binary does not name its debug file"

# A Release build over it: no debug file, and the one left is removed.
install "$release" ON
[ ! -e "$dbg" ] || fail "Release: a debug file without debug information"
grep -q '\.gnu_debuglink' <<<"$(sections "$bin")" && fail "Release: the binary names a debug file there is not"

# The .deb's install: the binary only.
rm -rf "$work/root"
install "$withdebinfo" OFF
[ ! -e "$dbg" ] || fail "the game component installed the debug file"
grep -q '\.gnu_debuglink' <<<"$(sections "$bin")" && fail "the game component's binary names a debug file there is not"
echo "split debug test passed"
