#!/usr/bin/env bash
# Beaconry's window on a real X server (Xvfb) with a tray host (trayer): the notification-area
# icon (tray test program), one Beaconry per user whichever mode starts second, the command
# line, and closing the window with Escape ending the program.
#   xvfb_program_test.sh APP_DIR TRAY_TEST_PROGRAM
set -uo pipefail
app=$1
tray_tests=$2
for program in Xvfb trayer xdotool; do
  if ! command -v "$program" >/dev/null; then
    echo "SKIP: $program is not installed (scripts/install-deps.sh installs xvfb, trayer and xdotool)"
    exit 77
  fi
done
work_prefix=bxv
source "$(dirname "$0")/../beaconry/script_support.sh"
chmod 700 "$XDG_RUNTIME_DIR"

# A display of our own: Xvfb picks a free number and writes it to the descriptor.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 10 number <&"$display_fd" || { echo "Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
export DISPLAY=:$number
trayer --edge top --align right --widthtype pixel --width 120 --height 24 >"$work/trayer.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdotool search --classname trayer >/dev/null 2>&1 && break; sleep 0.1; done

echo "--- the notification-area icon"
QT_QPA_PLATFORM=xcb "$tray_tests"
check "tray tests" 0 $?

echo "--- one Beaconry per user"
start_emulator printer KDXZ
"$app/beaconry" "KDXZ,NET,127.0.0.1,$port" >"$work/window.out" 2>&1 &
window=$!
for _ in $(seq 100); do xdotool search --name '^Beaconry$' >/dev/null 2>&1 && break; sleep 0.1; done
window_id=$(xdotool search --name '^Beaconry$' | head -1)
check "the window opens" 1 $([ -n "$window_id" ] && echo 1 || echo 0)
timeout 10 "$app/beaconry" --headless --once >"$work/headless.out" 2>&1
check "a headless start beside the window exits 1" 1 $?
check "and names the window" 1 $(grep -c "Beaconry window (process $window)" "$work/headless.out")
(sleep 1.5; xdotool key Return) &

timeout 10 env KDX_LANGID=1028 "$app/beaconry" >"$work/second.out" 2>&1
check "a second window exits 1" 1 $?
check "saying so in the system's language, naming the window" 1 \
  $(grep -c "另一個“Beaconry”程序已經在運行！ Beaconry window (process $window)" "$work/second.out")
wait_for "$work/printer.log/0001.bin" "" 30 || true
check "the window polls the command line's printer" 1 $([ -s "$work/printer.log/0001.bin" ] && echo 1 || echo 0)

echo "--- closing the window ends the program"
# A click into the list gives the window the keyboard (there is no window manager).
timeout 5 xdotool mousemove --window "$window_id" 300 250 click 1
sleep 0.3
(sleep 10; kill -9 "$window" 2>/dev/null) &  # a window that stays is a failure, never a hang
watchdog=$!
started=$(date +%s%N)
timeout 5 xdotool key Escape
wait "$window"
code=$?
elapsed=$(( ($(date +%s%N) - started) / 1000000 ))
kill "$watchdog" 2>/dev/null
echo "the program ended ${elapsed} ms after Escape"
check "exit code after Escape" 0 $code
check "ended within about 2 s" 1 $([ "$elapsed" -lt 2500 ] && echo 1 || echo 0)

echo "--- the command line"
"$app/beaconry" --bogus >"$work/usage.out" 2>&1
check "an unknown option exits 2" 2 $?
"$app/beaconry" KDXZ,NET,127.0.0.1,9100 KDXZ,NET,127.0.0.1,9101 >"$work/usage.out" 2>&1
check "two parameter lists exit 2" 2 $?

finish
