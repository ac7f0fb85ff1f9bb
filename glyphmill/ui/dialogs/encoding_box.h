// The framed pair of radio buttons that chooses a font's encoding, MBCS or Unicode.
#pragma once

#include <functional>

#include "fonts/code_tables.h"

class QGroupBox;
class QObject;
class QRadioButton;
class QWidget;

namespace glyphmill {

struct EncodingBox {
    QGroupBox *box = nullptr;
    QRadioButton *mbcs = nullptr;
    QRadioButton *unicode = nullptr;
};

// The frame and its buttons carry the given control numbers, so each dialog's texts label them.
EncodingBox MakeEncodingBox(QWidget *parent, int boxNumber, int mbcsNumber, int unicodeNumber);

// Calls choose with the encoding of the button the user (or the program) turns on, for as long
// as context lives.
void ConnectEncoding(const EncodingBox &encoding, QObject *context, std::function<void(fonts::CodeMode)> choose);

}  // namespace glyphmill
