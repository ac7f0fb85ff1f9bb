#!/usr/bin/env bash
# beaconry --headless with a private CUPS scheduler: which queues become rows, a queue removed
# while it is watched, two queues on one device, the driver lock held by another program, and
# a scheduler that goes away.
#   spooler_test.sh APP_DIR
set -u
app=$1
here=$(cd "$(dirname "$0")" && pwd)
fixture=$here/../link/cups_fixture.sh
work_prefix=bcs
source "$here/script_support.sh"
cleanup_steps+=('"$fixture" stop "$work/cups" 2>/dev/null')

# ppd NICKNAME: a minimal PPD whose make-and-model is NICKNAME.
ppd() {
  sed "s/^\*NickName: .*/*NickName: \"$1\"/; s/^\*ModelName: .*/*ModelName: \"$1\"/; s/^\*ShortNickName: .*/*ShortNickName: \"$1\"/" \
    "$here/../link/fixtures/test_printer.ppd" >"$work/$2.ppd"
  echo "$work/$2.ppd"
}

"$fixture" start "$work/cups" >/dev/null || exit 1
export CUPS_SERVER=$work/cups/run/cups.sock
start_emulator shop KDXZ --state paper-out; shop=$port
start_emulator shared KDXT --state head-open; shared=$port
start_emulator solo KDXE --state paused; solo=$port
# lpadmin warns that PPD files are deprecated; they are how a queue gets its make-and-model.
lpadmin -p Shop -E -v "socket://127.0.0.1:$shop" -P "$(ppd "MXR-KDXZ Test" kdxz)" 2>/dev/null
lpadmin -p Zano -E -v "socket://127.0.0.1:1" -P "$(ppd "MXR-KDXZ ZANO" zano)" 2>/dev/null
lpadmin -p Office -E -v "socket://127.0.0.1:$shared" -P "$(ppd "Laser 3000" laser)" 2>/dev/null
lpadmin -p Line2 -E -v "socket://127.0.0.1:$shared" -P "$(ppd "Acme MXR-KDXT 200" kdxt)" 2>/dev/null
lpadmin -p Solo -E -v "socket://127.0.0.1:$solo" -P "$(ppd "MXR-KDXE" kdxe)" 2>/dev/null

"$app/beaconry" --headless --once --json >"$work/once.json"
check "--once exit" 0 $?
check "the watched queues" "Line2 Shop Solo" "$(json '" ".join(sorted(r["printer"] for r in data))' <"$work/once.json")"
row() { json "next(\"|\".join([r[\"language\"], r[\"kind\"], r[\"state\"], r[\"row\"]]) for r in data if r[\"printer\"] == \"$1\")" <"$work/once.json"; }
check "Shop: asked through its device" "KDXZ|error|Paper Out|installed" "$(row Shop)"
check "Line2: shares its port with Office" "KDXT|shared|One or more printers are using the same port.|installed" "$(row Line2)"
check "Solo" "KDXE|error|Pause Mode or Paused in Peel Mode|installed" "$(row Solo)"
check "the shared device was never asked" "" "$(ls "$work/shared.log")"

"$app/beaconry" --headless --json --watch KDXT,NET,127.0.0.1,$shared >"$work/watch.out" 2>"$work/watch.err" &
bpid=$!
pids+=($bpid)
wait_for "$work/watch.out" '"printer":"Shop"'; check "watching Shop" 0 $?

# Another program holds Solo's driver lock: Solo is offline after about a second, never asked.
solo_streams=$(ls "$work/solo.log" | wc -l)
lock=/run/lock/Mutex_ZANO_USB_DRIVER_Solo.lock
[ -d /run/lock ] || lock=${TMPDIR:-/tmp}/Mutex_ZANO_USB_DRIVER_Solo.lock
flock "$lock" sleep 2.5 &
holder=$!
pids+=($holder)
sleep 0.5
solo_held=$(ls "$work/solo.log" | wc -l)
wait_for "$work/watch.out" '"printer":"Solo".*"kind":"offline"\|"kind":"offline".*"printer":"Solo"' 30
check "Solo goes offline while its lock is held" 0 $?
grep '"printer":"Solo"' "$work/watch.out" | tail -1 | json 'data["cause"]' | grep -q "in use by another program"
check "the cause names the lock" 0 $?
check "Solo is not asked while its lock is held" "$solo_held" "$(ls "$work/solo.log" | wc -l)"
wait "$holder"
before=$(grep -c '"printer":"Solo"' "$work/watch.out")
for _ in $(seq 30); do [ "$(grep -c '"printer":"Solo"' "$work/watch.out")" -gt "$before" ] && break; sleep 0.1; done
check "Solo comes back once the lock is free" "error" "$(grep '"printer":"Solo"' "$work/watch.out" | tail -1 | json 'data["kind"]')"

# A queue removed while it is watched loses its row at the next round.
lpadmin -x Shop 2>/dev/null
wait_for "$work/watch.out" '"kind":"removed"' 20; check "Shop is removed" 0 $?
check "the removed row" "Shop" "$(grep '"kind":"removed"' "$work/watch.out" | json 'data["printer"]')"

# The scheduler goes away: nothing is removed, the installed rows go offline, the watched port stays.
"$fixture" stop "$work/cups"
sleep 1.5
kill -TERM "$bpid"
wait "$bpid"; check "exit after SIGTERM" 0 $?
check "no other row removed" 1 "$(grep -c '"kind":"removed"' "$work/watch.out")"
last() { grep "\"printer\":\"$1\"" "$work/watch.out" | tail -1 | json 'data["kind"]'; }
check "Line2 offline without the spooler" "offline" "$(last Line2)"
check "Solo offline without the spooler" "offline" "$(last Solo)"
check "the network row keeps its state" "error" "$(last "Net Printer, 127.0.0.1;$shared")"

finish
