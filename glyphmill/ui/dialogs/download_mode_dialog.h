// Dialog 333: a bitmap font file sent as it is, or wrapped again for the language.
#pragma once

#include <QDialog>

#include "glyphmill/dialogs/fonts/bitmap_file_download.h"

namespace glyphmill {

class DownloadModeDialog : public QDialog {
    Q_OBJECT
public:
    // Opens on `mode`; OK writes the chosen mode back.
    DownloadModeDialog(DownloadMode &mode, QWidget *parent = nullptr);
};

}  // namespace glyphmill
