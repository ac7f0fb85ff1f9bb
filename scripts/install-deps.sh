#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demonstration need.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config make
  clang libclang-rt-14-dev            # fuzz targets (libFuzzer)
  libgtest-dev libgmock-dev
  libcups2-dev cups cups-daemon cups-client
  libusb-1.0-0-dev libavahi-client-dev libtinyxml2-dev
  libcli11-dev nlohmann-json3-dev    # glyphmill-cli's command line and JSON output
  socat fonts-dejavu-core fonts-wqy-microhei fontconfig   # Latin and Chinese interface texts
  fonts-urw-base35                    # a face whose Windows metrics fall on halves (the rasteriser test)
  libfreetype-dev libfontconfig-dev   # the glyph rasteriser
  libmagick++-6.q16-dev libpng-dev zlib1g-dev   # the image layer; PNG pictures: preview pages, the emulator's graphics and labels
  imagemagick-6.q16                   # convert, the anchor of the graphic benchmark
  python3                             # the code-table generator and its check
  qt6-base-dev qt6-base-dev-tools libgl-dev   # Glyphmill's Qt 6 Widgets front end
  qt6-translations-l10n libxcb1-dev   # Qt's own texts in Chinese; the display check before Qt starts
  librsvg2-bin                        # the icon's PNG sizes
  dpkg-dev file appstream desktop-file-utils man-db   # Debian packages and their checks
  prometheus curl                     # Beaconry's metrics: promtool checks them, a real Prometheus scrapes them
  xvfb trayer xdotool                 # Beaconry's window on a real X server with a tray host, clicked as a user would
)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
