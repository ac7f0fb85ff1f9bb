// What PARAMETERS is, as both Glyphmill programs explain it in their --help: the parameter list
// another program starts Glyphmill with, which glyphmill-cli takes too.
#pragma once

namespace glyphmill {

inline constexpr char kParametersHelp[] =
    R"(PARAMETERS names the command language and the printer port: the language, the port keyword
and the port's values, for example
  KDXZ,NET,127.0.0.1,9100            network printer (address, TCP port)
  KDXT,COM,/dev/ttyUSB0,9600,8,0,0,3 serial port (port, speed, data bits, stop code 0/1/2,
                                     parity code 0-4, flow code 0-3); COMn is /dev/ttyS(n-1)
  KDXA,LPT,1   KDXC,USBClass,NAME   KDXE,USBAPI,0   KDXZ,DRIVER,QUEUE
The language is one of KDXZ, KDXT, KDXA, KDXC, KDXE.
)";

}  // namespace glyphmill
