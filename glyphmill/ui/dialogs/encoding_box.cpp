/*
 * Builds the encoding frame with its MBCS and Unicode radio buttons and links them to a callback.
 * MakeEncodingBox only creates and numbers the widgets and turns neither button on.
 * ConnectEncoding is what turns a button being switched on into a call carrying its CodeMode.
 */
#include "glyphmill/ui/dialogs/encoding_box.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

#include "qtcommon/numbered.h"

namespace glyphmill {

EncodingBox MakeEncodingBox(QWidget *parent, int boxNumber, int mbcsNumber, int unicodeNumber) {
    EncodingBox made;
    made.box = qtcommon::Numbered(new QGroupBox(QStringLiteral("编码方式"), parent), boxNumber);
    auto *row = new QHBoxLayout(made.box);
    made.mbcs = qtcommon::Numbered(new QRadioButton(QStringLiteral("MBCS"), made.box), mbcsNumber);
    made.unicode = qtcommon::Numbered(new QRadioButton(QStringLiteral("Unicode"), made.box), unicodeNumber);
    // One exclusive group for the pair: choosing one clears the other.
    auto *group = new QButtonGroup(parent);
    group->addButton(made.mbcs);
    group->addButton(made.unicode);
    row->addWidget(made.mbcs);
    row->addWidget(made.unicode);
    row->addStretch();
    return made;
}

// toggled fires for the button going off as well as the one coming on. The on check keeps choose
// to one call per change, carrying the new mode.
void ConnectEncoding(const EncodingBox &encoding, QObject *context, std::function<void(fonts::CodeMode)> choose) {
    const auto whenOn = [choose](fonts::CodeMode mode) {
        return [choose, mode](bool on) {
            if (on) choose(mode);
        };
    };
    QObject::connect(encoding.mbcs, &QRadioButton::toggled, context, whenOn(fonts::CodeMode::Mbcs));
    QObject::connect(encoding.unicode, &QRadioButton::toggled, context, whenOn(fonts::CodeMode::Unicode));
}

}  // namespace glyphmill
