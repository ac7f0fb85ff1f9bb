#!/usr/bin/env bash
# Installs what is needed, builds everything, starts an emulated KDXZ printer on loopback and
# opens Glyphmill connected to it through its command line. Without a display it says so and
# runs a short glyphmill-cli session instead: free memory, a TrueType download of an
# installed font, a Chinese bitmap font made from an installed font for the product names of a
# shop (with its preview page and a test label), a font saved for another language wrapped
# again for this printer, the file list. The printer draws its test labels into build/labels.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh
# The very options scripts/test.sh builds build/ with, so whichever runs second reuses the build.
scripts/build.sh build -DKDX_WERROR=ON
app=build/app

work=$(mktemp -d)
"$app/printer-emulator" --language KDXZ --tcp 127.0.0.1:0 --render build/labels >"$work/emulator.out" 2>&1 &
emulator=$!
trap 'kill $emulator 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do grep -q '^listening' "$work/emulator.out" && break; sleep 0.05; done
address=$(sed -n 's/^listening //p' "$work/emulator.out")
[ -n "$address" ] || { cat "$work/emulator.out"; exit 1; }
parameters="KDXZ,NET,${address%:*},${address##*:}"
echo "Emulated KDXZ printer listening on $address"

font=$(fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null || true)
[ -f "$font" ] || font=$(find /usr/share/fonts -iname '*.ttf' | head -n 1)

run() { echo "\$ glyphmill-cli $*"; "$app/glyphmill-cli" "$@"; }

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # A font and a data file already on the printer, so the resource list has something to show.
  "$app/glyphmill-cli" "$parameters" download-ttf "$font" --name DEMOFONT >/dev/null
  printf '4142\r\n' >"$work/demo.txt"
  "$app/glyphmill-cli" "$parameters" download-data "$work/demo.txt" --name DEMODATA >/dev/null
  echo "\$ glyphmill $parameters"
  "$app/glyphmill" "$parameters"
  exit 0
fi

echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): running the command-line session instead."
run "$parameters" memory
run "$parameters" download-ttf "$font" --name DEMOFONT
# A 24 x 24 font of code page 936 with just the characters the shop prints.
printf '牛奶 面包 标签打印机\n' >"$work/names.txt"
# The preview page stays in build/demo-preview to be looked at afterwards.
mkdir -p build/demo-preview
run "$parameters" font-make --face "WenQuanYi Micro Hei" --size 18 --group 2 --set 2 --encoding unicode \
  --cell 24x24 --subset "$work/names.txt" --name NAMES --download --preview build/demo-preview
# Its test label, as the printer would print it, stays in build/labels.
run "$parameters" test-print NAMES.TTF --text '牛奶 面包'
for _ in $(seq 100); do grep -q '^label ' "$work/emulator.out" && break; sleep 0.05; done
sed -n 's/^label /The test label is /p' "$work/emulator.out"
# A font saved for a KDXT printer, wrapped again for this KDXZ printer and sent.
run KDXT font-make --face "DejaVu Sans" --size 12 --group 0 --set 0 --encoding unicode --cell 16x16 \
  --name LATIN --output "$work/latin-kdxt.fnt"
run "$parameters" font-wrap "$work/latin-kdxt.fnt" --name LATIN --download
run "$parameters" list
run "$parameters" memory
