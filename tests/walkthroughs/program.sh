#!/usr/bin/env bash
# The built program as a process: its command line, an acquisition, and the two ways to end it from outside.
set -euo pipefail
tarvik=$1
root=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$root"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$root

fail() {
    echo "$1" >&2
    exit 1
}

# logged TEXT [TIMES]: the test's own time limit ends a wait that is in vain.
logged() {
    until (($(cat "$root"/local/*/Log*.log 2>/dev/null | grep -c "$1") >= ${2:-1})); do
        kill -0 "$program" || fail "the program ended before it logged: $1"
        sleep 0.05
    done
}

"$tarvik" --help | grep -q -- --root || fail "--help does not name the options"
"$tarvik" --version | grep -q '^Tarvik [0-9]' || fail "--version gives no version"
touch "$root/file"
for wrong in --nonsense --unit=other --root="$root/file/unit"; do
    complaint=$("$tarvik" "$wrong" 2>&1) && fail "$wrong was accepted"
    [[ $complaint == tarvik:* && $complaint != *$'\n'* ]] || fail "$wrong gave: $complaint"
done

"$tarvik" --root "$root" &
program=$!
logged "Loading main display"
# A new unit is set up for the bolt-hole scanner, which has a start button of its own.
sed -i 's/^scanner_start=false/scanner_start=true/' "$root/unit.ini"
logged "IsAcquiring is now true"
"$tarvik" --root "$root" tarvik://quit
wait "$program" || fail "the quit URI ended the program with $?"
logged "IsAcquiring is now false"

"$tarvik" --root "$root" &
program=$!
logged "Loading main display" 2
kill -TERM "$program"
wait "$program" || fail "SIGTERM ended the program with $?"
