#!/usr/bin/env bash
# A download by glyphmill-cli and a watch by beaconry on one pseudo-terminal, in both orders:
# the poll that meets a download is offline and puts no byte into it; the download that meets
# a poll waits for it and succeeds.
#   device_lock_test.sh APP_DIR
set -u
app=$1
work_prefix=bcnd
source "$(dirname "$0")/script_support.sh"
unset CUPS_SERVER

start_emulator printer KDXZ --pty --flash 64M
printer="KDXZ,COM,$pty,9600,8,0,0,3"
# data FILE HEXDIGITS: a data file of hexadecimal digits, no line ends.
data() { python3 -c "import os,sys; sys.stdout.write(os.urandom($2 // 2).hex().upper())" >"$1"; }
# contiguous NAME FILE: how often the download command of FILE stands whole in the printer's log.
contiguous() {
  python3 - "$work/printer.log/0001.bin" "$1" "$2" <<'PY'
import sys
log = open(sys.argv[1], 'rb').read()
body = open(sys.argv[3], 'rb').read()
command = b'~DEE:%s.DAT,%d,' % (sys.argv[2].encode(), len(body) // 2) + body
print(log.count(command))
PY
}

# --- A poll meets a download: offline at once, nothing written into the stream ------------------
data "$work/big.txt" 24000000
"$app/glyphmill-cli" "$printer" download-data "$work/big.txt" --name BIG >/dev/null 2>"$work/download.err" &
download=$!
wait_for "$work/download.err" "sending" 100 || echo "the download did not start: $(cat "$work/download.err")"
"$app/beaconry" --headless --once --json --no-cups --watch "$printer" >"$work/during.json"
check "the watch ends" 0 $?
wait "$download"; check "the download succeeds" 0 $?
python3 -c "import json; row=json.load(open('$work/during.json'))[0]; print(row['kind'], 'in use by another program' in row['cause'])" >"$work/during.txt"
check "the poll during the download is offline" "offline True" "$(cat "$work/during.txt")"
check "the download arrived whole, nothing inside it" 1 "$(contiguous BIG "$work/big.txt")"

# --- A download meets polls: it waits its turn --------------------------------------------------
"$app/beaconry" --headless --json --no-cups --watch "$printer" >"$work/watch.json" 2>"$work/watch.err" &
watch=$!
pids+=($watch)
wait_for "$work/watch.json" '"kind":"ok"'; check "the watch sees the printer" 0 $?
data "$work/small.txt" 400000
ok=0
for i in 1 2 3 4 5 6; do
  "$app/glyphmill-cli" "$printer" download-data "$work/small.txt" --name "S$i" >/dev/null 2>>"$work/small.err" && ok=$((ok + 1))
  sleep 0.$((i * 7 % 5))
done
check "every download during the watch succeeds" 6 "$ok"
total=0
for i in 1 2 3 4 5 6; do total=$((total + $(contiguous "S$i" "$work/small.txt"))); done
check "each arrived whole" 6 "$total"
kill -TERM "$watch"
wait "$watch"; check "the watch ends on SIGTERM" 0 $?
check "the watch saw only its printer's own states" "" \
  "$(python3 -c "import json; [print(r['kind'], r['state']) for r in map(json.loads, open('$work/watch.json')) if r['kind'] not in ('ok', 'offline')]")"

finish
