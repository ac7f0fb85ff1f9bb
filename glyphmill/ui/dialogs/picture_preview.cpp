/*
 * Shows images in a scroll area through a QLabel canvas that is sized to each picture and never
 * stretched. Grey or RGB pixel images are copied into a QImage here, and mono images are converted
 * by qtcommon. Both go through show, which swaps the pixmap, resizes the canvas and scrolls back
 * to the top left.
 */
#include "glyphmill/ui/dialogs/picture_preview.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollBar>
#include <cstring>

#include "qtcommon/mono_image_qt.h"

namespace glyphmill {
namespace {

// A grey or RGB picture as a Qt image with its own copy of the samples.
QImage ToQImage(const images::PixelImage &picture) {
    if (picture.empty()) return {};
    const bool grey = picture.format == images::PixelFormat::Grey;
    QImage image(picture.width, picture.height, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    // Copied row by row because QImage pads each scan line to a 32-bit boundary, so its line
    // length can exceed rowBytes.
    for (int y = 0; y < picture.height; ++y) std::memcpy(image.scanLine(y), picture.row(y), picture.rowBytes());
    return image;
}

}  // namespace

PicturePreview::PicturePreview(QWidget *parent) : QScrollArea(parent), canvas_(new QLabel) {
    canvas_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // White behind the picture, as a label leaves the paper.
    canvas_->setStyleSheet(QStringLiteral("background: white"));
    setWidget(canvas_);
    // Left off so the canvas keeps the picture's size and the scroll range ends with the picture.
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    horizontalScrollBar()->setSingleStep(10);
    verticalScrollBar()->setSingleStep(10);
}

void PicturePreview::showPicture(const images::PixelImage &picture) { show(ToQImage(picture)); }

void PicturePreview::showPicture(const images::MonoImage &picture) { show(qtcommon::ToQImage(picture)); }

void PicturePreview::show(QImage image) {
    canvas_->setPixmap(QPixmap::fromImage(image));
    canvas_->resize(image.size());
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

QImage PicturePreview::shown() const { return canvas_->pixmap().toImage(); }

}  // namespace glyphmill
