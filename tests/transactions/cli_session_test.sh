#!/usr/bin/env bash
# A session of glyphmill-cli against the printer-emulator program: every command once, its
# output and its exit code.
set -u
app=$1
version=$2
work=$(mktemp -d)
emulator_pid=
cleanup() { [ -n "$emulator_pid" ] && kill "$emulator_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
failures=0
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then echo "FAIL $1: expected [$2], got [$3]"; failures=$((failures + 1)); else echo "ok   $1"; fi
}

"$app/printer-emulator" --language KDXZ --tcp 127.0.0.1:0 --flash 1000000 --log "$work/log" >"$work/out" 2>&1 &
emulator_pid=$!
for _ in $(seq 100); do grep -q '^listening' "$work/out" && break; sleep 0.05; done
port=$(sed -n 's/^listening 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/out")
[ -n "$port" ] || { echo "the emulator did not start"; cat "$work/out"; exit 1; }
cli() { "$app/glyphmill-cli" "KDXZ,NET,127.0.0.1,$port" "$@" 2>"$work/err"; }

check "free memory" "1000000" "$(cli memory)"
# A font file: the TrueType signature, then anything.
font_file() { { printf '\000\001\000\000'; head -c $(($2 - 4)) "$3"; } >"$1"; }
font_file "$work/font.ttf" 3000 /dev/urandom
cli download-ttf "$work/font.ttf" --name MYFONT >/dev/null; check "download-ttf exit" 0 $?
check "list" "$(printf 'FLASH\tMYFONT.TTF\tFont\t3000')" "$(cli list)"
check "list --json" '[{"memory":"FLASH","name":"MYFONT.TTF","type":"Font","size":"3000"}]' "$(cli list --json)"
check "free memory after" "997000" "$(cli memory)"
printf '4142\r\n' >"$work/codes.txt"
cli download-data "$work/codes.txt" >/dev/null; check "download-data exit" 0 $?
cli test-print MYFONT.TTF --text 'Test' >/dev/null; check "test-print exit" 0 $?
cli delete MISSING.TTF >/dev/null; check "delete of an unlisted file" 1 $?
cli delete MYFONT.TTF >/dev/null; check "delete exit" 0 $?
check "list after delete" "" "$(cli list)"
cli format >/dev/null; check "format exit" 0 $?
cli download-ttf "$work/font.ttf" --name TOOLONGNAME >/dev/null; check "too long a name" 2 $?
cli download-ttf "$work/missing.ttf" >/dev/null; check "missing file" 2 $?
font_file "$work/big.ttf" 2000000 /dev/zero
cli download-ttf "$work/big.ttf" --name BIG >/dev/null; check "not enough memory" 1 $?
grep -q 'enough free memory' "$work/err"; check "not enough memory message" 0 $?
"$app/glyphmill-cli" KDXA,NET,127.0.0.1,$port download-ttf "$work/font.ttf" >/dev/null 2>&1; check "KDXA takes no TrueType" 2 $?
"$app/glyphmill-cli" KDXZ,NET,127.0.0.1,1 memory >/dev/null 2>"$work/err"; check "refused connection" 1 $?
grep -q 'Connection refused' "$work/err"; check "refused connection names its cause" 0 $?
printf 'not a font at all\n' >"$work/text.ttf"
cli download-ttf "$work/text.ttf" --name TEXT >/dev/null; check "a text file is no font" 2 $?
grep -q 'not a TrueType or OpenType font' "$work/err"; check "no font signature named" 0 $?
cli download-ttf "$work/font.ttf" --name 'A,B' >/dev/null; check "a comma in the name" 2 $?
KDX_CODEPAGE=1252 cli download-ttf "$work/font.ttf" --name '字体' >/dev/null; check "characters the code page cannot write" 2 $?
grep -q 'cannot write "字"' "$work/err"; check "unwritable character named" 0 $?
cp "$work/font.ttf" "$work/averyverylongtitle.ttf"
cli download-ttf "$work/averyverylongtitle.ttf" >/dev/null; check "a long title is cut like the window cuts it" 0 $?
cli list | grep -q 'AVERYVER.TTF\|averyver.TTF'; check "the cut name is listed" 0 $?
cli delete "$(cli list | cut -f2 | grep -i averyver)" >/dev/null
"$app/glyphmill-cli" KDXZ,NET,127.0.0.1,99999 memory >/dev/null 2>&1; check "TCP port out of range is a usage mistake" 2 $?
"$app/glyphmill-cli" KDXC,NET,127.0.0.1,$port --memory RAM memory >/dev/null 2>&1; check "KDXC has no RAM" 2 $?
"$app/glyphmill-cli" KDXZ,NET,127.0.0.1,$port --timeout soon memory >/dev/null 2>&1; check "bad --timeout" 2 $?
"$app/glyphmill-cli" KDXZ,NET memory >/dev/null 2>&1; check "bad parameters" 2 $?
"$app/glyphmill-cli" --help | grep -q '^Usage: glyphmill-cli'; check "help" 0 $?
out=$("$app/glyphmill-cli" KDXZ,NET memory --version 2>&1); check "version exit" 0 $?
check "version" "glyphmill-cli $version" "$out"
kill "$emulator_pid"; wait "$emulator_pid" 2>/dev/null
emulator_pid=
check "streams logged" 1 "$([ "$(ls "$work/log" | wc -l)" -ge 10 ] && echo 1 || echo 0)"
[ "$failures" -eq 0 ]
