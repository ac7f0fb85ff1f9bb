#!/usr/bin/env bash
# What glyphmill-cli and module-demo say, through the real programs: each row a command line,
# its exit code, a text its output must hold and one it must not.
set -u
app=$1
version=$2
work=$(mktemp -d)
emulator=
cleanup() { [ -n "$emulator" ] && kill "$emulator" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
failures=0
# Words of the command-line library that a user must never read.
library_words='required\|not expected\|Could not convert\|Should be true'

"$app/printer-emulator" --language KDXZ --tcp 127.0.0.1:0 >"$work/emulator.out" 2>&1 &
emulator=$!
for _ in $(seq 100); do grep -qs '^listening' "$work/emulator.out" && break; sleep 0.05; done
port=$(sed -n 's/^listening 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/emulator.out")
[ -n "$port" ] || { echo "the emulator did not start"; exit 1; }
printf 'A' >"$work/one.txt"
printf 'AB' >"$work/two.txt"
printf '\000\001\000\000fontbytes' >"$work/font.ttf"

# row NAME EXIT HOLDS LACKS -- COMMAND...: runs COMMAND (standard output and error together).
row() {
  local name=$1 exit=$2 holds=$3 lacks=$4
  shift 5
  "$@" >"$work/out" 2>&1
  local got=$?
  local ok=1
  [ "$got" = "$exit" ] || { echo "FAIL $name: exit $got, expected $exit"; ok=0; }
  [ -z "$holds" ] || grep -qF -- "$holds" "$work/out" || { echo "FAIL $name: no [$holds]"; ok=0; }
  [ -z "$lacks" ] || ! grep -qF -- "$lacks" "$work/out" || { echo "FAIL $name: says [$lacks]"; ok=0; }
  ! grep -q "$library_words" "$work/out" || { echo "FAIL $name: the library's words"; ok=0; }
  if [ "$ok" = 1 ]; then echo "ok   $name"; else sed 's/^/     | /' "$work/out"; failures=$((failures + 1)); fi
}
cli="$app/glyphmill-cli"
net=KDXZ,NET,127.0.0.1,$port
make=(font-make --face "DejaVu Sans" --group 0 --set 0)

# The command line, read and refused in our words.
row "an option without its value" 2 "--memory needs a value" "" -- "$cli" $net list --memory
row "an option given twice" 2 "--name is given more than once" "" -- "$cli" $net download-ttf "$work/font.ttf" --name A --name B
row "an unknown option" 2 "unknown option '-x'" "" -- "$cli" $net list -x
row "unknown options in typed order" 2 "unknown options '-x', '-y' and '--zz'" "" -- "$cli" $net list -x -y --zz
row "a switch given a value" 2 "--json is a switch and takes no value ('maybe')" "" -- "$cli" $net list --json=maybe
row "an extra argument" 2 "list takes no arguments, not 1" "" -- "$cli" $net list extra
row "a result option of three commands" 2 "--output goes with font-make, font-wrap and graphic" "" -- "$cli" $net list --output x
# Serial ports as typed, and values that are no numbers.
row "an impossible speed" 2 "'COM,1,12345,8,0,0,1': 12345 bits per second is not a speed" "" -- "$cli" KDXZ,COM,1,12345,8,0,0,1 memory
row "a speed in letters" 2 "'COM,1,fast,8,0,0,1': 'fast' is not a number (the speed)" "0 bits per second" -- "$cli" KDXZ,COM,1,fast,8,0,0,1 memory
row "a TCP port in letters" 2 "'91x0' is not a number (the TCP port)" "" -- "$cli" KDXZ,NET,127.0.0.1,91x0 memory
row "a serial port by its number" 1 "serial port COM9" "" -- "$cli" KDXZ,COM,9,9600,8,0,0,1 --timeout 100 memory
row "a serial port by its name" 1 "serial port COM9" "" -- "$cli" KDXZ,COM,com9,9600,8,0,0,1 --timeout 100 memory
row "a serial port by its path" 1 "serial port /dev/nottyhere" "" -- "$cli" KDXZ,COM,/dev/nottyhere,9600,8,0,0,1 memory
# The code page setting.
row "an unknown code page is reported" 0 "warning: KDX_CODEPAGE=437 is not a code page" "" -- env KDX_CODEPAGE=437 "$cli" KDXZ charsets
row "a known code page is not" 0 "group 0: ISO 8859" "warning" -- env KDX_CODEPAGE=1252 "$cli" KDXZ charsets
# Plain words: names without keys, counts, one prefix, no progress of nothing.
row "charsets names without keys" 0 "set 0: ISO 8859-1 Latin-1 (256 characters with --encoding mbcs, 256 with unicode)" "(ISO)" -- "$cli" KDXZ charsets
row "one character" 0 ": 1 character, " "1 characters" -- "$cli" KDXZ "${make[@]}" --subset "$work/one.txt" --output "$work/one.ZKZ" --preview "$work/pages"
# The preview pages are what the README says: PNG files of bit depth 1, greyscale.
png_kind='import sys; d = open(sys.argv[1], "rb").read(); print("bit depth %d, colour type %d" % (d[24], d[25]))'
row "a preview page is a 1-bit grey PNG" 0 "bit depth 1, colour type 0" "" -- python3 -c "$png_kind" "$work/pages/page-001.png"
row "two characters" 0 ": 2 characters, " "" -- "$cli" KDXZ "${make[@]}" --subset "$work/two.txt" --output "$work/two.ZKZ"
row "a name refused once" 2 "the name 'A,B': \",\" would end the name" "the name 'A,B': the name" -- "$cli" $net "${make[@]}" --subset "$work/one.txt" --download --name A,B
row "nothing sent, no 0%" 1 "Connection refused" "sending 0%" -- "$cli" KDXZ,NET,127.0.0.1,1 "${make[@]}" --subset "$work/one.txt" --download
row "a download that is sent" 0 "sending 100%" "" -- "$cli" $net "${make[@]}" --subset "$work/one.txt" --download
# module-demo answers --help and --version like the other programs.
row "module-demo --help" 0 "Usage: module-demo [LANGUAGE...]" "cannot open" -- "$app/module-demo" --help
row "module-demo --version" 0 "module-demo $version" "cannot open" -- "$app/module-demo" KDXZ --version
row "module-demo refuses options it lacks" 2 "unknown option '-q'" "" -- "$app/module-demo" -q

[ "$failures" -eq 0 ]
