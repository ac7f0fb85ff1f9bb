#!/usr/bin/env bash
# Checks what Glyphmill ships, packaged from an existing build folder: the Debian packages build,
# extract into empty folders, hold the program folder laid out as build/app with no RUNPATH into
# the build, and their programs start and work there; the desktop file, the AppStream metainfo,
# the manual pages and the udev rule they carry validate. Installs nothing on this machine.
# Usage: packaging/check_packages.sh BUILD_DIR   (the packages are left in BUILD_DIR/packages)
set -u
[ $# -eq 1 ] && [ -f "$1/CPackConfig.cmake" ] || { echo "usage: check_packages.sh BUILD_DIR (a configured, built folder)" >&2; exit 2; }
build=$(cd "$1" && pwd)
source_root=$(cd "$(dirname "$0")/.." && pwd)
here=$source_root/packaging
work=$(mktemp -d)
emulator_pid=
cleanup() { [ -n "$emulator_pid" ] && kill "$emulator_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
export LC_ALL=C.UTF-8
passed=0
failures=0
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s\n  expected: %s\n  got:      %s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  else
    echo "ok   $1"
    passed=$((passed + 1))
  fi
}

app_id=io.github.glyphmill.Glyphmill
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "no project version in $build/CMakeCache.txt" >&2; exit 2; }

# --- The packages -----------------------------------------------------------------------------
out=$build/packages
rm -f "$out"/*.deb "$out"/*.deb.sha256
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL cpack could not build the packages"
  exit 1
fi
main_deb=$(ls "$out"/glyphmill_"$version"_*.deb 2>/dev/null)
tools_deb=$(ls "$out"/glyphmill-dev-tools_"$version"_*.deb 2>/dev/null)
check "two packages, nothing else" "glyphmill-dev-tools_$version glyphmill_$version" \
  "$(cd "$out" && ls *.deb | sed 's/_[^_]*\.deb$//' | sort | tr '\n' ' ' | sed 's/ $//')"
[ -f "$main_deb" ] && [ -f "$tools_deb" ] || { echo "$failures failed"; exit 1; }

main=$work/glyphmill
tools=$work/dev-tools
dpkg-deb -x "$main_deb" "$main"
dpkg-deb -x "$tools_deb" "$tools"

field() { dpkg-deb -f "$1" "$2"; }
has() {  # has NAME TEXT WORD: TEXT holds WORD
  case "$2" in *"$3"*) check "$1" yes yes ;; *) check "$1" "a text holding '$3'" "$2" ;; esac
}
has "glyphmill depends on Qt (shlibdeps ran)" "$(field "$main_deb" Depends)" "libqt6widgets6"
has "glyphmill depends on libcups (through libCommunication)" "$(field "$main_deb" Depends)" "libcups2"
has "glyphmill recommends the Qt translations" "$(field "$main_deb" Recommends)" "qt6-translations-l10n"
has "the developer tools depend on this glyphmill" "$(field "$tools_deb" Depends)" "glyphmill (= $version)"
for deb in "$main_deb" "$tools_deb"; do
  name=$(basename "$deb")
  check "$name: maintainer" 1 "$(field "$deb" Maintainer | grep -c '^[^<]\+ <[^>]\+@[^>]\+>$')"
  check "$name: summary and description" 1 "$([ "$(field "$deb" Description | wc -l)" -ge 3 ] && echo 1)"
done

# --- What they hold -------------------------------------------------------------------------
files() { (cd "$1" && find . \( -type f -o -type l \) -printf '%P\n' | sort); }
# The program folder of both packages together is build/app.
check "program folder laid out as build/app" "$(files "$build/app")" \
  "$( (cd "$main/usr/lib/glyphmill" && find . \( -type f -o -type l \) -printf '%P\n';
       cd "$tools/usr/lib/glyphmill" && find . \( -type f -o -type l \) -printf '%P\n') | sort)"
check "developer package: emulator, demonstration, manual page" \
  "usr/bin/printer-emulator usr/lib/glyphmill/module-demo usr/lib/glyphmill/printer-emulator usr/share/man/man1/printer-emulator.1.gz" \
  "$(files "$tools" | tr '\n' ' ' | sed 's/ $//')"
expected_main="usr/bin/beaconry
usr/bin/glyphmill
usr/bin/glyphmill-cli
usr/lib/systemd/user/beaconry.service
usr/lib/udev/rules.d/70-glyphmill.rules
usr/share/applications/$app_id.desktop
usr/share/icons/hicolor/128x128/apps/$app_id.png
usr/share/icons/hicolor/16x16/apps/$app_id.png
usr/share/icons/hicolor/256x256/apps/$app_id.png
usr/share/icons/hicolor/32x32/apps/$app_id.png
usr/share/icons/hicolor/48x48/apps/$app_id.png
usr/share/icons/hicolor/64x64/apps/$app_id.png
usr/share/icons/hicolor/scalable/apps/$app_id.svg
usr/share/man/man1/beaconry.1.gz
usr/share/man/man1/glyphmill-cli.1.gz
usr/share/man/man1/glyphmill.1.gz
usr/share/metainfo/$app_id.metainfo.xml"
check "main package: files beside the program folder" "$expected_main" "$(files "$main" | grep -v '^usr/lib/glyphmill/')"
for program in glyphmill glyphmill-cli beaconry; do
  check "bin/$program links into the program folder" "../lib/glyphmill/$program" "$(readlink "$main/usr/bin/$program")"
done
for size in 16 32 48 64 128 256; do
  check "icon ${size}x$size has that size" "$size x $size" \
    "$(file -b "$main/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png" | sed -n 's/^PNG image data, \([0-9]* x [0-9]*\),.*/\1/p')"
done

# Every installed ELF file carries no RUNPATH, or one inside the package's own program folder.
bad_paths=""
while IFS= read -r -d '' file; do
  readelf -h "$file" >/dev/null 2>&1 || continue
  while IFS= read -r path; do
    case ":$path:" in
      *"$build"* | *"$source_root"*) bad_paths+="${file#"$work"/}: $path (the build folder); " ;;
    esac
    for entry in ${path//:/ }; do
      case "$entry" in '$ORIGIN' | '$ORIGIN/'*) ;; *) bad_paths+="${file#"$work"/}: $entry; " ;; esac
    done
  done < <(readelf -d "$file" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
done < <(find "$main" "$tools" -type f -print0)
check "no RUNPATH or RPATH outside \$ORIGIN" "" "$bad_paths"
for program in glyphmill glyphmill-cli beaconry; do
  check "$program takes libCommunication from the package" "$main/usr/lib/glyphmill/libCommunication.so" \
    "$(env -i PATH=/usr/bin:/bin ldd "$main/usr/lib/glyphmill/$program" | sed -n 's/^[[:space:]]*libCommunication.so => \(.*\) (0x.*$/\1/p')"
done

# --- The programs start where they were extracted -----------------------------------------------
clean_run() { env -i PATH=/usr/bin:/bin HOME="$work" LC_ALL=C.UTF-8 "$@" 2>&1; }
check "glyphmill-cli --version" "glyphmill-cli $version" "$(clean_run "$main/usr/bin/glyphmill-cli" --version)"
check "glyphmill --version without a display" "glyphmill $version" "$(clean_run "$main/usr/bin/glyphmill" --version)"
check "beaconry --version without a display" "beaconry $version" "$(clean_run "$main/usr/bin/beaconry" --version)"
check "printer-emulator --version" "printer-emulator $version" "$(clean_run "$tools/usr/bin/printer-emulator" --version)"

# The extracted glyphmill-cli finds its modules through the bin link and talks to the extracted
# emulator on loopback.
# env execs the emulator in its own process, so $! is the emulator itself and the kill below
# reaches it (a backgrounded function would leave it running).
env -i PATH=/usr/bin:/bin HOME="$work" LC_ALL=C.UTF-8 "$tools/usr/bin/printer-emulator" --language KDXZ \
  --tcp 127.0.0.1:0 --flash 1M >"$work/emulator.out" 2>&1 &
emulator_pid=$!
for _ in $(seq 100); do grep -q '^listening' "$work/emulator.out" && break; sleep 0.05; done
port=$(sed -n 's/^listening 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/emulator.out")
check "extracted glyphmill-cli asks the extracted emulator" 1048576 \
  "$(clean_run "$main/usr/bin/glyphmill-cli" "KDXZ,NET,127.0.0.1,${port:-1}" memory)"
kill "$emulator_pid" 2>/dev/null
wait "$emulator_pid" 2>/dev/null
emulator_pid=

# --- Desktop file, metainfo, manual pages -----------------------------------------------------
desktop=$main/usr/share/applications/$app_id.desktop
metainfo=$main/usr/share/metainfo/$app_id.metainfo.xml
check "desktop-file-validate" "" "$(desktop-file-validate "$desktop" 2>&1)"
check "desktop file names the icon" "Icon=$app_id" "$(grep '^Icon=' "$desktop")"
check "desktop file keeps its translated names" 2 "$(grep -c '^Name\[zh_\(CN\|TW\)\]=' "$desktop")"
validation=$(appstreamcli validate --no-net "$metainfo" 2>&1)
status=$?
check "appstreamcli validate --no-net" 0 "$status"
[ "$status" -eq 0 ] || echo "$validation"
check "metainfo: its newest release is this version" "$version" \
  "$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | sed 's/.*"\(.*\)"/\1/')"
check "metainfo: launches the desktop file" "$app_id.desktop" \
  "$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")"
for page in "$main"/usr/share/man/man1/*.gz "$tools"/usr/share/man/man1/*.gz; do
  name=$(basename "$page" .gz)
  warnings=$(MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  check "man page $name formats without warnings" "" "$warnings"
  check "man page $name is of this version" 1 "$(zcat "$page" | grep -c "^\.TH .*\"Glyphmill $version\"")"
done

# --- Beaconry's user service -----------------------------------------------------------------------
unit=$main/usr/lib/systemd/user/beaconry.service
check "the service starts the installed beaconry headless" "ExecStart=/usr/bin/beaconry --headless --metrics 127.0.0.1:9464" \
  "$(grep '^ExecStart=' "$unit")"
if command -v systemd-analyze >/dev/null 2>&1; then
  # The unit names /usr/bin/beaconry; the extracted one stands in for it.
  sed "s|/usr/bin/beaconry|$main/usr/bin/beaconry|" "$unit" >"$work/beaconry.service"
  check "systemd-analyze verify" "" "$(systemd-analyze verify --man=no "$work/beaconry.service" 2>&1 | grep -v 'Failed to connect\|Failed to setup')"
fi

# --- The udev rule ------------------------------------------------------------------------------
rule=$main/usr/lib/udev/rules.d/70-glyphmill.rules
if udevadm verify --help >/dev/null 2>&1; then
  check "udevadm verify" "" "$(udevadm verify "$rule" 2>&1 >/dev/null)"
fi
check "udev rule: syntax" "" "$("$here/udev/check_udev_rules.sh" "$rule")"
check "udev rule: printer-class devices get the uaccess tag" 1 \
  "$(grep -c '^SUBSYSTEM=="usbmisc", KERNEL=="lp\[0-9\]\*", TAG+="uaccess"$' "$rule")"
# The syntax check itself refuses broken rules.
while IFS= read -r broken; do
  printf '%s\n' "$broken" >"$work/broken.rules"
  "$here/udev/check_udev_rules.sh" "$work/broken.rules" >/dev/null
  check "udev syntax check refuses: $broken" 1 $?
done <<'EOF'
SUBSYSTEM=="usbmisc", KERNEL=="lp[0-9]*", TAG+="uaccess
SUBSYSTEM=="usbmisc" KERNEL=="lp[0-9]*", TAG+="uaccess"
SUBSYSTEM="usbmisc", TAG+="uaccess"
SUBSYSTEM=="usbmisc", TAGS+="uaccess"
SUBSYSTEM=="usbmisc", TAG=+"uaccess"
SUBSYSTEMZ=="usbmisc", TAG+="uaccess"
SUBSYSTEM=="usbmisc", KERNEL==lp0, TAG+="uaccess"
SUBSYSTEM=="usbmisc", ATTR=="1", TAG+="uaccess"
SUBSYSTEM=="usbmisc", TAG+="u access"
SUBSYSTEM=="usbmisc", TAG+="uaccess",
TAG+="uaccess"
EOF
printf '%s\n' 'ACTION=="add", SUBSYSTEM=="usb", ATTRS{idVendor}=="1234", \' '  MODE="0660", GROUP="lp"' \
  '# a comment' '' 'LABEL="end"' >"$work/good.rules"
check "udev syntax check passes good rules" "" "$("$here/udev/check_udev_rules.sh" "$work/good.rules")"

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
