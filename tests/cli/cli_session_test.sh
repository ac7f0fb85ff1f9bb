#!/usr/bin/env bash
# A session of glyphmill-cli against the printer-emulator program: every command once, its
# output and its exit code.
set -u
app=$1
version=$2
work=$(mktemp -d)
emulator_pids=()
cleanup() { for pid in "${emulator_pids[@]}"; do kill "$pid" 2>/dev/null; done; rm -rf "$work"; }
trap cleanup EXIT
failures=0
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then echo "FAIL $1: expected [$2], got [$3]"; failures=$((failures + 1)); else echo "ok   $1"; fi
}
# start_emulator NAME LANGUAGE [OPTIONS...]: an emulated printer on a free loopback port, its
# port in $port, its log in $work/NAME.log, its process id last in emulator_pids.
start_emulator() {
  local name=$1 language=$2
  shift 2
  "$app/printer-emulator" --language "$language" --tcp 127.0.0.1:0 --log "$work/$name.log" "$@" >"$work/$name.out" 2>&1 &
  emulator_pids+=($!)
  for _ in $(seq 100); do grep -qs "^listening" "$work/$name.out" && break; sleep 0.05; done
  port=$(sed -n 's/^listening 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/$name.out")
  [ -n "$port" ] || { echo "the emulator did not start"; cat "$work/$name.out"; exit 1; }
}

start_emulator first KDXZ --flash 1000000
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
check "list after delete" "$(printf 'FLASH\tcodes.DAT\tData File\t2')" "$(cli list)"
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
# A bitmap font larger than the free memory is not sent; a printer that cannot be reached is
# named as the cause.
cli font-make --face "DejaVu Sans" --size 72 --group 0 --set 0 --cell 200x200 --download >/dev/null
check "font-make beyond the free memory" 1 $?
grep -q 'does not have enough free memory' "$work/err"; check "message 504 for the font" 0 $?
printf 'A' >"$work/one.txt"
"$app/glyphmill-cli" KDXZ,NET,127.0.0.1,1 font-make --face "DejaVu Sans" --group 0 --set 0 --subset "$work/one.txt" \
  --download >/dev/null 2>"$work/err"
check "font-make to a refused connection" 1 $?
grep -q 'printer does not respond.*Connection refused' "$work/err"; check "message 502 with its cause" 0 $?
check "streams logged" 1 "$([ "$(ls "$work/first.log" | wc -l)" -ge 10 ] && echo 1 || echo 0)"

# The character sets on offer, as the generation dialog lists them.
json() { python3 -c "import json, sys; d = json.load(sys.stdin); print($1)"; }
check "KDXA offers Asia with GB2312" "Asia None GB2312 0 6768" \
  "$("$app/glyphmill-cli" KDXA charsets --json | json "d[-1]['name'], d[-1]['key'], d[-1]['sets'][0]['name'], d[-1]['sets'][0]['table'], d[-1]['sets'][0]['mbcs']")"
check "KDXZ has ten groups of table set 1" "[15, 15, 14, 6, 6, 25, 4, 4, 3, 11]" \
  "$("$app/glyphmill-cli" KDXZ charsets --json | json "[len(g['sets']) for g in d]")"
check "KDXA numbers ANSI2's sets by table" "ANSI2 [0, 2, 4, 6, 8, 9]" \
  "$("$app/glyphmill-cli" KDXA charsets --json | json "d[2]['key'], [s['table'] for s in d[2]['sets']][:6]")"
"$app/glyphmill-cli" KDXA,NET,127.0.0.1,1 charsets | grep -q '^group 10: Asia$'; check "charsets as text" 0 $?

# Chinese fonts from WenQuanYi Micro Hei in 24 x 24 dots, downloaded, previewed and saved at once.
png_size() { python3 -c "import struct, sys; print('%dx%d' % struct.unpack('>II', open(sys.argv[1], 'rb').read()[16:24]))" "$1"; }
cjk=(--face "WenQuanYi Micro Hei" --size 18 --cell 24x24)
start_emulator kdxa KDXA
"$app/glyphmill-cli" KDXA,NET,127.0.0.1,$port font-make "${cjk[@]}" --group 10 --set 0 --id 3 \
  --download --preview "$work/gb2312" --output "$work/gb2312.ZKA" >"$work/stdout" 2>"$work/err"
check "KDXA GB2312 font-make exit" 0 $?
grep -q 'The bitmap font has been downloaded.' "$work/stdout"; check "message 800" 0 $?
grep -q '^rendering 100%' "$work/err" && grep -q '^sending 100%' "$work/err"; check "progress: rendering, then sending" 0 $?
check "KDXA lists the font" "$(printf 'FLASH\tA03\tBitmap Font\t')" "$("$app/glyphmill-cli" KDXA,NET,127.0.0.1,$port list)"
check "one preview page per lead byte of GB2312" 72 "$(ls "$work/gb2312" | wc -l)"
check "preview pages of 16 x 24 + 17 dots" "401x401 401x401" \
  "$(png_size "$work/gb2312/page-001.png") $(png_size "$work/gb2312/page-072.png")"
cmp -s "$work/gb2312.ZKA" "$(ls -S "$work"/kdxa.log/* | head -1)"; check "--output is the downloaded stream" 0 $?

start_emulator kdxz KDXZ
"$app/glyphmill-cli" KDXZ,NET,127.0.0.1,$port font-make "${cjk[@]}" --group 2 --set 2 --encoding unicode --name GBK \
  --download --preview "$work/cp936" --output "$work/cp936.ZKZ" >/dev/null 2>"$work/err"
check "KDXZ code page 936 font-make exit" 0 $?
"$app/glyphmill-cli" KDXZ,NET,127.0.0.1,$port list | grep -q "GBK"; check "KDXZ lists the font" 0 $?
check "256 Unicode characters per page" 86 "$(ls "$work/cp936" | wc -l)"
check "a Unicode preview page" "401x401" "$(png_size "$work/cp936/page-086.png")"
cmp -s "$work/cp936.ZKZ" "$(ls -S "$work"/kdxz.log/* | head -1)"; check "--output is the downloaded KDXZ stream" 0 $?
printf '你好，世界！\n' >"$work/greeting.txt"
"$app/glyphmill-cli" KDXZ font-make "${cjk[@]}" --group 2 --set 2 --subset "$work/greeting.txt" \
  --output "$work/greeting.ZKZ" --preview "$work/greeting" >/dev/null 2>"$work/err"
check "subset font-make exit" 0 $?
check "a subset font is small" 1 "$([ "$(stat -c %s "$work/greeting.ZKZ")" -lt 1000 ] && echo 1 || echo 0)"
check "a subset font has one preview page" 1 "$(ls "$work/greeting" | wc -l)"

# Values the dialog refuses or corrects are usage mistakes, refused before anything is drawn.
refused() {  # refused NAME TEXT ARGS...: exit 2 and TEXT on standard error
  local name=$1 text=$2
  shift 2
  "$app/glyphmill-cli" "$@" >/dev/null 2>"$work/err"; check "$name" 2 $?
  grep -qF -- "$text" "$work/err" || { echo "FAIL $name: no [$text] in [$(cat "$work/err")]"; failures=$((failures + 1)); }
}
latin=(font-make --face "DejaVu Sans" --group 0 --set 0 --output "$work/latin.bin")
refused "KDXA takes whole sets" "KDXA printers take whole character sets only" KDXA "${latin[@]}" --subset "$work/greeting.txt"
refused "KDXE takes whole sets" "KDXE printers take whole character sets only" KDXE "${latin[@]}" --subset "$work/greeting.txt"
refused "--range on a Unicode font" "--range applies to MBCS fonts only" KDXZ "${latin[@]}" --range 20-7E
refused "--range on a large set" "at most 256 characters" KDXA font-make --face "DejaVu Sans" --group 10 --set 0 \
  --range 20-7E --output "$work/latin.bin"
refused "a cell outside 1 to 200" "--cell: '0x24'" KDXZ "${latin[@]}" --cell 0x24
refused "a font number outside 0 to 99" "--id: '100'" KDXA "${latin[@]}" --id 100
refused "an encoding the language lacks" "KDXZ printers take no MBCS fonts" KDXZ "${latin[@]}" --encoding mbcs
refused "a pitch the language lacks" "KDXA printers take no proportional fonts" KDXA "${latin[@]}" --proportional
refused "a name the language cannot hold" "one letter from a to z" KDXE "${latin[@]}" --name AB
refused "a missing font family" "no installed font family 'No Such Face'" KDXZ font-make --face "No Such Face" \
  --group 0 --set 0 --output "$work/latin.bin"
refused "an unreadable subset file" "cannot read the subset text" KDXZ "${latin[@]}" --subset "$work/missing.txt"
refused "an output folder that does not exist" "The file cannot be created" KDXZ font-make --face "DejaVu Sans" \
  --group 0 --set 0 --output "$work/no/f.ZKZ"
refused "a download needs a port" "PARAMETERS must name its port" KDXZ "${latin[@]}" --download
refused "a printer command needs a port" "PARAMETERS must name its port" KDXZ list
check "nothing written by refusals" 0 "$(ls "$work"/latin.bin 2>/dev/null | wc -l)"

# Bitmap font files. The KDXZ font of greeting.txt above carries its font image at its end; wrapped
# for KDXT and KDXC the image travels unchanged: same ranges, widths and glyph bits.
payload() {  # the font image at the end of a font file or stream, as hex; empty when there is none
  python3 -c "
import sys
d = open(sys.argv[1], 'rb').read()
print(next((d[at:].hex() for at in range(min(len(d), 1025)) if d[at] == 56 and int.from_bytes(d[at + 52:at + 56], 'little') == len(d) - at), ''))" "$1"
}
# The stream of a download in a log folder: the newest but the listing that confirms it.
download_stream() { echo "$1/$(ls "$1" | tail -2 | head -1)"; }
font="$work/greeting.ZKZ"
check "a KDXZ font file carries an image" 1 "$([ -n "$(payload "$font")" ] && echo 1 || echo 0)"
start_emulator kdxt KDXT
"$app/glyphmill-cli" KDXT,NET,127.0.0.1,$port font-wrap "$font" --download >"$work/stdout" 2>"$work/err"
check "font-wrap of a KDXZ font to KDXT exit" 0 $?
grep -q 'The bitmap font has been downloaded.' "$work/stdout"; check "message 800 for a wrapped font" 0 $?
check "KDXT received the KDXZ font's image" "$(payload "$font")" "$(payload "$(download_stream "$work/kdxt.log")")"
"$app/glyphmill-cli" KDXT,NET,127.0.0.1,$port list | grep -q "FONT"; check "KDXT lists the wrapped font" 0 $?
"$app/glyphmill-cli" KDXC font-wrap "$font" --output "$work/G.ZKC" >/dev/null 2>"$work/err"
check "font-wrap of a KDXZ font for KDXC exit" 0 $?
check "the KDXC file carries the KDXZ font's image" "$(payload "$font")" "$(payload "$work/G.ZKC")"

# Raw glyphs: 256 of 16 x 16 dots, ISO 8859-1 in Unicode for KDXZ, kept byte for byte.
start_emulator files KDXZ
cli() { "$app/glyphmill-cli" "KDXZ,NET,127.0.0.1,$port" "$@" 2>"$work/err"; }
python3 -c "import sys; sys.stdout.buffer.write(bytes((i * 7 + i // 32) % 256 for i in range(8192)))" >"$work/raw.bin"
cli font-wrap "$work/raw.bin" --encoding unicode --output "$work/raw.ZKZ" --download >/dev/null
check "raw glyphs wrapped for KDXZ exit" 0 $?
tail -c 8192 "$work/raw.ZKZ" | cmp -s - "$work/raw.bin"; check "the raw glyphs end the stream unchanged" 0 $?
cmp -s "$work/raw.ZKZ" "$(download_stream "$work/files.log")"; check "--output is the downloaded wrap" 0 $?
cli font-wrap "$work/raw.bin" --preview "$work/raw" >/dev/null; check "raw glyphs previewed without an encoding" 0 $?
check "256 glyphs in file order on one 16 x 16 page" "1 273x273" \
  "$(ls "$work/raw" | wc -l) $(png_size "$work/raw/page-001.png")"
cli download-font "$font" >"$work/stdout"; check "download-font exit" 0 $?
grep -q 'The bitmap font has been downloaded.' "$work/stdout"; check "message 800 for a file sent unchanged" 0 $?
cmp -s "$font" "$(download_stream "$work/files.log")"; check "download-font sends the file unchanged" 0 $?
"$app/glyphmill-cli" KDXZ,NET,127.0.0.1,1 download-font "$font" >/dev/null 2>"$work/err"
check "download-font to a refused connection" 1 $?
grep -q 'The download failed.*Connection refused' "$work/err"; check "message 503 with its cause" 0 $?

# What the property dialog refuses, with the language file's messages.
head -c 3000 "$work/raw.bin" >"$work/raw3000.bin"
: >"$work/empty.bin"
wrapped="$work/wrapped.bin"
refused "no whole number of glyphs" "no whole number of 16 x 16 glyphs" \
  KDXZ font-wrap "$work/raw3000.bin" --encoding unicode --output "$wrapped" --preview "$work/refused"
grep -q '^glyphmill-cli: The selected character set does not match the font file' "$work/err"
check "message 100 for a file the set does not fit" 0 $?
refused "a glyph count other than the set's" "the character set 249 characters" \
  KDXZ font-wrap "$work/raw.bin" --encoding unicode --set 2 --output "$wrapped"
refused "raw glyphs without an encoding are not wrapped" "No encoding is chosen" \
  KDXZ font-wrap "$work/raw.bin" --output "$wrapped"
refused "an image brings its own encoding" "leave out --encoding" \
  KDXC font-wrap "$font" --encoding unicode --output "$wrapped"
refused "KDXA takes no Unicode image" "the language takes no Unicode fonts" \
  KDXA font-wrap "$font" --output "$wrapped" --preview "$work/refused"
refused "a missing font file" "The font file is missing or empty" KDXZ font-wrap "$work/missing.bin" --preview "$work/p"
refused "an empty file sent unchanged" "is empty" "KDXZ,NET,127.0.0.1,$port" download-font "$work/empty.bin"
grep -q 'The bitmap font file is empty' "$work/err"; check "message 102 for an empty file" 0 $?
check "nothing written by font-wrap refusals" 0 "$(ls -d "$wrapped" "$work/refused" 2>/dev/null | wc -l)"
# Graphics: a picture turned, scaled and made black and white as the wizard does, saved as the
# module's command stream, previewed, downloaded; every refusal before anything is written.
convert -size 120x80 gradient:white-black -fill black -draw "circle 60,40 60,10" "$work/my logo file.png"
picture="$work/my logo file.png"
start_emulator graphics KDXZ
gcli() { "$app/glyphmill-cli" "KDXZ,NET,127.0.0.1,$port" "$@" 2>"$work/err"; }
gcli graphic "$picture" --output "$work/logo.bin" --preview "$work/logo.png" --download >"$work/stdout"
check "graphic exit" 0 $?
grep -q 'The graphic has been downloaded.' "$work/stdout"; check "message 802" 0 $?
check "the default format, memory and name" "~DYE:MY LOGO ,B,B," "$(head -c 18 "$work/logo.bin")"
cmp -s "$work/logo.bin" "$(download_stream "$work/graphics.log")"; check "--output is the downloaded graphic" 0 $?
check "the preview is the picture's size" "120x80" "$(png_size "$work/logo.png")"
gcli list | grep -q "MY LOGO"; check "the printer lists the graphic" 0 $?
"$app/glyphmill-cli" KDXZ --memory RAM graphic "$picture" --format GRF --name LOGO --output "$work/ram.bin" >/dev/null 2>&1
check "graphic without a port" 0 $?
check "GRF into RAM" "~DGR:LOGO.GRF,1200,15," "$(head -c 22 "$work/ram.bin")"
"$app/glyphmill-cli" KDXZ graphic "$picture" --rotate 90 --percent 50 --method dither --preview "$work/turned.png" >/dev/null 2>&1
check "turned and halved" "40x60" "$(png_size "$work/turned.png")"
"$app/glyphmill-cli" KDXC graphic "$picture" --size 30x20 --method threshold --threshold 200 \
  --preview "$work/small.png" >/dev/null 2>&1
check "scaled to a size" "30x20" "$(png_size "$work/small.png")"
printf 'old' >"$work/kept.bin"
: >"$work/empty.png"
printf 'not a picture\n' >"$work/text.png"
convert -size 10000x1 xc:white "$work/wide.png"
refused "a missing picture" "The chosen file cannot be read" KDXZ graphic "$work/missing.png" --output "$work/kept.bin"
refused "an empty picture file" "the file is empty" KDXZ graphic "$work/empty.png" --output "$work/kept.bin"
refused "a file that is no picture" "is not a picture that can be made into a graphic" \
  KDXZ graphic "$work/text.png" --output "$work/kept.bin"
refused "a picture wider than 9999 dots" "10000 x 1 pixels" KDXZ graphic "$work/wide.png" --output "$work/kept.bin"
refused "a size past 9999 dots" "makes 12000 x 8000 dots" KDXZ graphic "$picture" --percent 10000 --output "$work/kept.bin"
refused "a size of 0 dots" "--size: '0x20'" KDXZ graphic "$picture" --size 0x20 --output "$work/kept.bin"
refused "a threshold past 255" "--threshold: '256'" KDXZ graphic "$picture" --method threshold --threshold 256 \
  --output "$work/kept.bin"
refused "a format the language lacks" "KDXT printers take BMP and PCX graphics" KDXT graphic "$picture" --format GRF \
  --output "$work/kept.bin"
refused "a lower-case format" "KDXZ printers take BMP, GRF and PNG graphics" KDXZ graphic "$picture" --format grf \
  --output "$work/kept.bin"
refused "a name over 8 bytes" "longer than 8 bytes" KDXZ graphic "$picture" --name NINEBYTES --output "$work/kept.bin"
refused "a pasted 60-byte name" "longer than 8 bytes" KDXZ graphic "$picture" --name "$(printf 'N%.0s' $(seq 60))" \
  --output "$work/kept.bin"
refused "an output folder that does not exist" "The file cannot be created" KDXZ graphic "$picture" \
  --output "$work/no/logo.bin"
refused "a graphic download needs a port" "PARAMETERS must name its port" KDXZ graphic "$picture" --download
check "refusals leave the output as it was" "old" "$(cat "$work/kept.bin")"
"$app/glyphmill-cli" KDXZ,NET,127.0.0.1,1 graphic "$picture" --download >/dev/null 2>"$work/err"
check "a graphic to a refused connection" 1 $?
grep -q 'The download failed.*Connection refused' "$work/err"; check "message 503 for the graphic" 0 $?
# Without the compression plug-in in its program folder every format fails with message 604.
mkdir -p "$work/bare"
cp "$app/glyphmill-cli" "$work/bare/"
for part in DLL XML libCommunication.so; do ln -s "$(cd "$app" && pwd)/$part" "$work/bare/$part"; done
for case in KDXZ:BMP KDXZ:GRF KDXZ:PNG KDXC:PCX; do
  "$work/bare/glyphmill-cli" "${case%%:*}" graphic "$picture" --format "${case##*:}" --output "$work/kept.bin" \
    >/dev/null 2>"$work/err"
  check "no plug-in for ${case##*:}" 1 $?
  grep -q 'The graphic cannot be converted.*Datacompress.so' "$work/err"; check "message 604 for ${case##*:}" 0 $?
done
check "failures leave the output as it was" "old" "$(cat "$work/kept.bin")"
[ "$failures" -eq 0 ]
