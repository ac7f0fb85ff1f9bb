// The framed pair of radio buttons that chooses a font's encoding, MBCS or Unicode.
#pragma once

class QGroupBox;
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

}  // namespace glyphmill
