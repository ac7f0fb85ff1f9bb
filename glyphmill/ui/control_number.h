// Every control of a dialog carries the number the language files key its text by, and every
// menu action the command number it runs, as a Qt property. The link dialogs use the same
// properties, so Glyphmill takes the helpers from the link layer.
#pragma once

#include "link/dialogs/qt/numbered.h"

namespace glyphmill {

using printer_link::controlNumber;
using printer_link::controlOf;
using printer_link::dialogNumber;
using printer_link::kControlNumberProperty;
using printer_link::kDialogNumberProperty;
using printer_link::numbered;
using printer_link::numberedDialog;

}  // namespace glyphmill
