# Shared by Beaconry's program tests (sourced): a private work folder and runtime folder, the
# processes to stop at the end, checks, waiting for output, and emulated printers.
#   Needs: $app (the program folder) and $work_prefix (a short name for the work folder).
work=$(mktemp -d "/tmp/${work_prefix:-bcn}-XXXXXX")  # short: socket paths live below it
pids=()
cleanup_steps=()
cleanup() {
  for step in "${cleanup_steps[@]}"; do eval "$step"; done
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config LC_ALL=C.UTF-8
mkdir -p "$XDG_RUNTIME_DIR"
failures=0
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then echo "FAIL $1: expected [$2], got [$3]"; failures=$((failures + 1)); else echo "ok   $1"; fi
}
# wait_for FILE PATTERN [TENTHS]: until FILE holds a line matching PATTERN.
wait_for() { for _ in $(seq "${3:-50}"); do grep -qs -- "$2" "$1" && return 0; sleep 0.1; done; return 1; }
# start_emulator NAME LANGUAGE [OPTIONS...]: a printer on a free loopback port (or --pty), its
# streams logged in $work/NAME.log; its port in $port (its device in $pty), its process in $pid.
start_emulator() {
  local name=$1 language=$2
  shift 2
  local transport=(--tcp 127.0.0.1:0)
  [ "${1:-}" = "--pty" ] && { transport=(--pty); shift; }
  mkdir -p "$work/$name.log"
  "$app/printer-emulator" --language "$language" "${transport[@]}" --log "$work/$name.log" "$@" >"$work/$name.out" 2>&1 &
  pid=$!
  pids+=($pid)
  wait_for "$work/$name.out" "^listening" || { echo "the emulator did not start: $(cat "$work/$name.out")"; exit 1; }
  port=$(sed -n 's/^listening 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/$name.out")
  pty=$(sed -n 's/^listening \(\/dev\/.*\)$/\1/p' "$work/$name.out")
}
# json EXPRESSION: evaluates a Python expression over the JSON document on standard input (data).
json() { python3 -c "import json,sys; data=json.load(sys.stdin); print($1)"; }
finish() {
  [ "$failures" -eq 0 ] && echo "all passed" || echo "$failures failed"
  exit $((failures > 0))
}
