#!/usr/bin/env bash
# Escape to exit of the real viewer with many panels: sends one message each to KEYS new route keys with
# liblo's oscsendfile (files of 1,000 lines), waits, presses Escape with xdotool and times until the
# viewer has ended. Prints one line per run: the wait, the viewer's RSS just before Escape, Escape to
# exit, and the exit status. With several viewers (e.g. a build of an older commit) they run in turn in
# every round, so that the figures of a noisy machine stand side by side.
#
#   bench/app/escape_exit_bench.sh [--display N] [--keys K] [--after "S ..."] [--rounds R] VIEWER...
#
# Defaults: display :93, 100,000 keys, Escape 1, 5 and 10 s after the burst, one round.
# Run it inside a private network namespace (the viewer listens on UDP port 8338):
#   unshare -n -- sh -c 'ip link set lo up && bench/app/escape_exit_bench.sh build/default/src/vexlo'
set -euo pipefail
display=93
keys=100000
after="1 5 10"
rounds=1
while [ $# -gt 0 ]; do
    case "$1" in
        --display) display=$2; shift ;;
        --keys) keys=$2; shift ;;
        --after) after=$2; shift ;;
        --rounds) rounds=$2; shift ;;
        -*) echo "usage: $0 [--display N] [--keys K] [--after \"S ...\"] [--rounds R] VIEWER..." >&2; exit 2 ;;
        *) break ;;
    esac
    shift
done
[ $# -gt 0 ] || { echo "usage: $0 [--display N] [--keys K] [--after \"S ...\"] [--rounds R] VIEWER..." >&2; exit 2; }

work=$(mktemp -d)
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

files=$(((keys + 999) / 1000))
for ((f = 0; f < files; ++f)); do
    last=$(((f + 1) * 1000 < keys ? (f + 1) * 1000 : keys))
    seq -f "/key%.0f/x f 0.5" $((f * 1000)) $((last - 1)) >"$work/b$f.txt"
done

export DISPLAY=:$display
Xvfb ":$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1

now() { date +%s.%N; }

for ((r = 1; r <= rounds; ++r)); do
    for wait in $after; do
        for viewer in "$@"; do
            "$viewer" >"$work/out.log" 2>&1 &
            pid=$!
            sleep 1.5
            for ((f = 0; f < files; ++f)); do oscsendfile 127.0.0.1 8338 "$work/b$f.txt"; done
            sleep "$wait"
            rss=$(awk '/VmRSS/{print $2}' "/proc/$pid/status")
            t0=$(now)
            xdotool key Escape
            status=0
            wait "$pid" || status=$?
            t1=$(now)
            printf "round %d, %s: %d keys, Escape %s s after the burst, RSS %.0f MiB, Escape to exit %.2f s, status %d\n" \
                "$r" "$viewer" "$keys" "$wait" "$(echo "$rss / 1024" | bc -l)" "$(echo "$t1 - $t0" | bc -l)" "$status"
        done
    done
done
