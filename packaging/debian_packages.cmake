# Debian packages, one per install component: `cpack -G DEB` in the build folder makes
# glyphmill_<version>_<arch>.deb and glyphmill-dev-tools_<version>_<arch>.deb.

set(KDX_PACKAGE_MAINTAINER "Glyphmill developers <glyphmill@example.org>" CACHE STRING
  "Maintainer field of the Debian packages: Name <address>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glyphmill)
set(CPACK_PACKAGE_VENDOR "Glyphmill developers")
set(CPACK_PACKAGE_CONTACT "${KDX_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL glyphmill devtools)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KDX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# Dependencies come from the libraries the programs link. libCommunication and the modules are
# the package's own: shlibdeps resolves them through the programs' $ORIGIN RUNPATH inside the
# package tree, and needs no dependency information for them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(CPACK_DEBIAN_GLYPHMILL_PACKAGE_NAME glyphmill)
set(CPACK_DEBIAN_GLYPHMILL_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_GLYPHMILL_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_GLYPHMILL_DESCRIPTION [=[fonts and data files for thermal label printers
Glyphmill downloads TrueType and OpenType fonts and data files into the RAM or
FLASH memory of thermal label printers, lists the files a printer holds, prints
a test label of one, deletes them and formats the memory. It speaks five printer
command languages through serial, parallel, USB and network ports and installed
CUPS queues.
.
This package holds the desktop program glyphmill, the command-line program
glyphmill-cli for scripts, the language modules, and a udev rule that lets the
user at the seat use USB printer-class devices.]=])

set(CPACK_DEBIAN_DEVTOOLS_PACKAGE_NAME glyphmill-dev-tools)
set(CPACK_DEBIAN_DEVTOOLS_PACKAGE_SECTION devel)
set(CPACK_COMPONENT_DEVTOOLS_DEPENDS glyphmill)
set(CPACK_DEBIAN_DEVTOOLS_DESCRIPTION [=[printer emulator and module demonstration for Glyphmill
Tools for developing and testing Glyphmill without a printer:
printer-emulator plays a label printer of any of the five command languages on
a loopback TCP port or a pseudo-terminal, with chosen states and faults;
module-demo (in /usr/lib/glyphmill) prints what each language module builds
as hex dumps.]=])

include(CPack)
