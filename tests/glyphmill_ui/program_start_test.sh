#!/usr/bin/env bash
# Starts the glyphmill program, offscreen, from program folders and settings that are broken in
# one way each: every start must end at its numbered message (printed to standard error while
# the message box is up), never with a crash. A good start opens the window, and a second
# instance is refused while the first runs.
set -u
app=$1
version=$2
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then echo "FAIL $1: expected [$2], got [$3]"; failures=$((failures + 1)); else echo "ok   $1"; fi
}

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# A program folder of its own: the executable, the modules and the XML files.
program_folder() {
  local folder=$work/$1
  mkdir -p "$folder/XML"
  cp "$app/glyphmill" "$folder/"
  ln -s "$(cd "$app" && pwd)/DLL" "$folder/DLL"
  cp "$app"/XML/*.xml "$folder/XML/"
  echo "$folder"
}

# start NAME FOLDER CONFIG_TEXT ARGS...: starts glyphmill and waits (at most $steps times
# 50 ms, 10 s unless set) until it prints a line to standard error or ends. Leaves the process
# running; sets $pid.
start() {
  local name=$1 folder=$2 config=$3
  shift 3
  export XDG_CONFIG_HOME="$work/config-$name"
  if [ -n "$config" ]; then
    mkdir -p "$XDG_CONFIG_HOME/Glyphmill"
    printf '%s\n' "$config" >"$XDG_CONFIG_HOME/Glyphmill/Config.ini"
  fi
  "$folder/glyphmill" "$@" >"$work/$name.out" 2>"$work/$name.err" &
  pid=$!
  pids+=("$pid")
  for _ in $(seq "${steps:-200}"); do
    grep -qs '^glyphmill:' "$work/$name.err" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
}

# expect_message NAME NUMBER FOLDER CONFIG ARGS...: the start ends at message NUMBER while the
# process is still up showing it.
expect_message() {
  local name=$1 number=$2
  shift 2
  start "$name" "$@"
  check "$name: message" "glyphmill: the start failed with message $number" "$(grep '^glyphmill:' "$work/$name.err")"
  check "$name: still showing it" 0 "$(kill -0 "$pid" 2>/dev/null; echo $?)"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

# --version is answered before any display is needed.
out=$(env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$app/glyphmill" KDXZ,NET,127.0.0.1,9100 --version 2>&1)
check "version exit" 0 $?
check "version without a display" "glyphmill $version" "$out"

good=$(program_folder good)
expect_message "no comma" 612 "$good" "" KDXZ
expect_message "language in lower case" 612 "$good" "" kdxz,COM,1,9600,8,0,0,1
expect_message "unknown port keyword" 612 "$good" "" KDXZ,FOO,1
expect_message "unknown language value" 200 "$good" "$(printf '[Language]\nCurLanguage=SimplifiedChinese')"
expect_message "unknown port kind" 200 "$good" "$(printf '[Communication]\nPortType=8')"
expect_message "unknown command language" 400 "$good" "$(printf '[Printer]\nCmdType=KDXQ')"

no_setting=$(program_folder no-setting)
rm "$no_setting/XML/Setting.xml"
expect_message "missing Setting.xml" 200 "$no_setting" ""

bad_setting=$(program_folder bad-setting)
printf '<ComType></ComType>\n' >"$bad_setting/XML/Setting.xml"
expect_message "Setting.xml without Type" 200 "$bad_setting" ""

# A good start keeps running with its window and no message; a second one is refused.
steps=40 start first "$good" "" KDXZ,NET,127.0.0.1,9100
check "good start: no message" "" "$(grep "^glyphmill:" "$work/first.err")"
check "good start: running" 0 "$(kill -0 "$pid" 2>/dev/null; echo $?)"
first=$pid
# The second start speaks the interface language of its settings, the system's without them.
start second "$good" ""
check "second instance" "glyphmill: another instance is running (The program has been running!)" \
  "$(grep '^glyphmill:' "$work/second.err")"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
start second-chinese "$good" "$(printf '[Language]\nCurLanguage=SimpifiedChinese')"
check "second instance in the interface language" "glyphmill: another instance is running (程序已在运行！)" \
  "$(grep '^glyphmill:' "$work/second-chinese.err")"
kill "$pid" "$first" 2>/dev/null
wait "$pid" "$first" 2>/dev/null

# A code page setting the conversions cannot follow is told once, when the window opens.
KDX_CODEPAGE=437 start codepage "$good" "" KDXZ,NET,127.0.0.1,9100
check "unknown code page: told once" 1 "$(grep -c '^glyphmill: warning: KDX_CODEPAGE=437 is not a code page' "$work/codepage.err")"
check "unknown code page: the window runs" 0 "$(kill -0 "$pid" 2>/dev/null; echo $?)"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null

# Without a display the program says so and ends, instead of dumping core in Qt.
no_display() {  # no_display NAME EXPECTED_TEXT ENV...
  local name=$1 text=$2
  shift 2
  env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$@" "$good/glyphmill" KDXZ,NET,127.0.0.1,9100 \
    >"$work/$name.out" 2>"$work/$name.err"
  check "$name: exit" 1 $?
  check "$name: says why" 1 "$(grep -c "^glyphmill: .*$text" "$work/$name.err")"
}
no_display "no display" "neither DISPLAY nor WAYLAND_DISPLAY is set"
no_display "unreachable X display" "cannot connect to the X display ':97'" DISPLAY=:97
no_display "X11 asked without DISPLAY" "QT_QPA_PLATFORM asks for X11" QT_QPA_PLATFORM=xcb

env -u DISPLAY -u WAYLAND_DISPLAY "$good/glyphmill" --help >"$work/help.out" 2>&1
check "help: exit" 0 $?
check "help: usage" 1 "$(grep -c '^Usage: glyphmill \[PARAMETERS\]' "$work/help.out")"

# A start without parameters creates Config.ini with its defaults.
check "defaults written" "CmdType=KDXZ" "$(grep '^CmdType=' "$work/config-first/Glyphmill/Config.ini")"

[ "$failures" -eq 0 ]
