# Sourced by the scripts that fetch from a package registry. A registry that
# answers slowly or not at all must not fail a run at once: each fetch gets a
# bounded time, is tried again after a growing pause, and the log says what
# is fetched and how long it took.
#   retry_fetch WHAT COMMAND...
# Tries COMMAND up to 4 times, each for at most STEEL_FETCH_TIMEOUT seconds
# (300; a shell function bounds its own commands with fetch_timeout), waiting
# 5, 15 and 45 s between tries; fails when the last try does.
fetch_timeout() { timeout "${STEEL_FETCH_TIMEOUT:-300}" "$@"; }
retry_fetch() {
  local what=$1
  shift
  local pauses=(5 15 45) try=1 t0=$SECONDS status
  while true; do
    echo "fetch: $what (try $try)" >&2
    status=0
    if declare -F "$1" >/dev/null; then "$@" || status=$?; else fetch_timeout "$@" || status=$?; fi
    if [ "$status" = 0 ]; then
      echo "fetch: $what: done in $((SECONDS - t0)) s" >&2
      return 0
    fi
    [ "$status" = 124 ] && echo "fetch: $what: no answer in ${STEEL_FETCH_TIMEOUT:-300} s" >&2
    if [ "$try" -gt ${#pauses[@]} ]; then
      echo "fetch: $what: failed after $try tries and $((SECONDS - t0)) s (status $status)" >&2
      return 1
    fi
    echo "fetch: $what: failed (status $status), trying again in ${pauses[try - 1]} s" >&2
    sleep "${pauses[try - 1]}"
    try=$((try + 1))
  done
}
