#!/usr/bin/env bash
# beaconry --headless against printer-emulator programs: its lines, JSON and snapshot, its exit
# codes, Config.ini left alone, one monitor per user, and its metrics checked by promtool and
# scraped by a real Prometheus on loopback.
#   headless_test.sh APP_DIR VERSION
set -u
app=$1
version=$2
work_prefix=bcnh
source "$(dirname "$0")/script_support.sh"
unset DISPLAY WAYLAND_DISPLAY CUPS_SERVER

start_emulator zebra KDXZ --state paper-out; zport=$port; zpid=$pid
start_emulator tsc KDXT; tport=$port
beaconry() { "$app/beaconry" "$@"; }

# --- The command line ------------------------------------------------------------------------
check "--version" "beaconry $version" "$(beaconry --version)"
beaconry --help | grep -q -- "--headless"; check "--help names the headless mode" 0 $?
beaconry >/dev/null 2>"$work/err"; check "no display: exit" 1 $?
grep -q "no display" "$work/err"; check "no display: says so" 0 $?
beaconry --headless --no-cups --watch KDXZ,DRIVER,Shop 2>"$work/err"; check "DRIVER is refused" 2 $?
grep -q "DRIVER" "$work/err"; check "DRIVER: says why" 0 $?
beaconry --headless --language fr --no-cups --watch KDXZ,NET,127.0.0.1,$zport 2>/dev/null; check "bad language" 2 $?
beaconry --headless --metrics nowhere --no-cups --watch KDXZ,NET,127.0.0.1,$zport 2>/dev/null; check "bad metrics address" 2 $?
beaconry --headless --once --no-cups 2>"$work/err"; check "nothing to watch" 1 $?
grep -q "nothing to watch" "$work/err"; check "nothing to watch: says so" 0 $?

# --- One snapshot ----------------------------------------------------------------------------
started=$(date +%s%N)
beaconry --headless --once --no-cups --watch KDXZ,NET,127.0.0.1,$zport --watch KDXT,NET,127.0.0.1,$tport \
  --watch KDXA,NET,127.0.0.1,1 >"$work/once.txt"
check "--once exit" 0 $?
elapsed=$(( ($(date +%s%N) - started) / 1000000 ))
check "--once ends after the first round" yes "$([ "$elapsed" -lt 2000 ] && echo yes || echo "$elapsed ms")"
check "--once lines" 3 "$(wc -l <"$work/once.txt")"
check "--once: the KDXZ row" "Net Printer, 127.0.0.1;$zport	KDXZ	error	Paper Out" "$(grep ";$zport" "$work/once.txt" | cut -f2-5)"
check "--once: the KDXT row" "Net Printer, 127.0.0.1;$tport	KDXT	ok	No Error" "$(grep ";$tport" "$work/once.txt" | cut -f2-5)"
check "--once: the refused row" "offline	Offline" "$(grep ';1	' "$work/once.txt" | cut -f4-5)"

beaconry --headless --once --json --language zh_TW --no-cups --watch KDXZ,NET,127.0.0.1,$zport \
  --watch KDXT,NET,127.0.0.1,$tport >"$work/once.json"
check "--once --json exit" 0 $?
check "--once --json: one array" "2" "$(json 'len(data)' <"$work/once.json")"
check "--once --json: fields" "printer state icon kind language age_ms" \
  "$(json '" ".join(k for k in ["printer","state","icon","kind","language","age_ms"] if all(k in row for row in data))' <"$work/once.json")"
check "--once --json: the KDXZ row" "Net Printer, 127.0.0.1;$zport|缺紙|error|error|KDXZ|True" \
  "$(json '"|".join(str(x) for x in [data[0]["printer"], data[0]["state"], data[0]["icon"], data[0]["kind"], data[0]["language"], isinstance(data[0]["age_ms"], int)])' <"$work/once.json")"
check "--once --json: the KDXT row" "正常|ok|ok" "$(json '"|".join([data[1]["state"], data[1]["icon"], data[1]["kind"]])' <"$work/once.json")"
check "--language never writes Config.ini" "absent" "$([ -e "$XDG_CONFIG_HOME/Beaconry" ] && echo present || echo absent)"

beaconry --headless --once --no-cups --watch KDXZ,NET,127.0.0.1,$zport --watch KDXT,NET,127.0.0.1,$zport \
  >"$work/dedup.txt" 2>"$work/err"
check "one printer watched twice is one row" "KDXT" "$(cut -f3 "$work/dedup.txt")"
grep -q "already watched" "$work/err"; check "the duplicate is named" 0 $?
printf '# two printers\nKDXZ,NET,127.0.0.1,%s\n\nKDXT,NET,127.0.0.1,%s\n' "$zport" "$tport" >"$work/watch.txt"
check "--watch-file" 2 "$(beaconry --headless --once --no-cups --watch-file "$work/watch.txt" | wc -l)"

# --- Watching: lines as states change, metrics, one monitor per user -----------------------------
"$app/beaconry" --headless --json --no-cups --watch-file "$work/watch.txt" --metrics 127.0.0.1:0 \
  >"$work/watch.out" 2>"$work/watch.err" &
bpid=$!
pids+=($bpid)
wait_for "$work/watch.err" "metrics on" || echo "no metrics address: $(cat "$work/watch.err")"
address=$(sed -n 's|^beaconry: metrics on http://\(.*\)/metrics$|\1|p' "$work/watch.err")
wait_for "$work/watch.out" '"kind":"ok"'; check "the first state is printed" 0 $?
check "JSON lines" 2 "$(wc -l <"$work/watch.out")"
beaconry --headless --once --no-cups --watch KDXT,NET,127.0.0.1,$tport >/dev/null 2>"$work/err"
check "a second monitor is refused" 1 $?
grep -q "another Beaconry.*metrics on $address" "$work/err"; check "it names the first" 0 $?

curl -sf "http://$address/metrics" >"$work/metrics.txt"; check "metrics served" 0 $?
promtool check metrics <"$work/metrics.txt" >"$work/promtool.txt" 2>&1; check "promtool check metrics" 0 $?
[ -s "$work/promtool.txt" ] && cat "$work/promtool.txt"
grep -q "^beaconry_printer_state{printer=\"Net Printer, 127.0.0.1;$zport\",language=\"KDXZ\",kind=\"error\",state=\"Paper Out\"} 1$" "$work/metrics.txt"
check "the state series" 0 $?
check "404 elsewhere" 404 "$(curl -s -o /dev/null -w '%{http_code}' "http://$address/other")"

# A real Prometheus scrapes it on loopback.
pport=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
cat >"$work/prometheus.yml" <<CONF
global:
  scrape_interval: 1s
scrape_configs:
  - job_name: beaconry
    static_configs:
      - targets: ["$address"]
CONF
prometheus --config.file="$work/prometheus.yml" --storage.tsdb.path="$work/tsdb" \
  --web.listen-address="127.0.0.1:$pport" >"$work/prometheus.log" 2>&1 &
ppid=$!
pids+=($ppid)
query() { curl -sf "http://127.0.0.1:$pport/api/v1/query" --data-urlencode "query=$1" | json "$2" 2>/dev/null; }
for _ in $(seq 150); do
  scraped=$(query 'beaconry_printer_up' 'len(data["data"]["result"])')
  [ "$scraped" = 2 ] && break
  sleep 0.1
done
check "Prometheus scraped both printers" 2 "$scraped"
check "Prometheus: the target is up" 1 "$(query 'up{job="beaconry"}' 'data["data"]["result"][0]["value"][1]')"
check "Prometheus: the error state" "Paper Out" \
  "$(query 'beaconry_printer_state{kind="error"}' 'data["data"]["result"][0]["metric"]["state"]')"
kill "$ppid"

# The printer goes away: its row goes offline, one more line.
kill "$zpid"
wait_for "$work/watch.out" '"kind":"offline"'; check "offline is printed" 0 $?
grep '"kind":"offline"' "$work/watch.out" | json 'data["printer"]' | grep -q ";$zport"; check "for the printer that went" 0 $?
stopping=$(date +%s%N)
kill -TERM "$bpid"
wait "$bpid"; check "SIGTERM: exit" 0 $?
elapsed=$(( ($(date +%s%N) - stopping) / 1000000 ))
check "SIGTERM: ends within 2 s" yes "$([ "$elapsed" -lt 2000 ] && echo yes || echo "$elapsed ms")"

finish
