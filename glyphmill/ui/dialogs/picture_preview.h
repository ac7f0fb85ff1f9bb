// The wizard pages' preview: a picture shown dot for dot in a scrollable frame. The scroll
// range ends where the picture's last dots reach the frame's edge, never past the picture.
#pragma once

#include <QScrollArea>

#include "images/mono_image.h"
#include "images/pixel_image.h"

class QLabel;

namespace glyphmill {

class PicturePreview : public QScrollArea {
public:
    explicit PicturePreview(QWidget *parent = nullptr);

    // Shows a copy of the picture at the top left corner; an empty picture shows nothing.
    void showPicture(const images::PixelImage &picture);
    void showPicture(const images::MonoImage &picture);

    // The picture as shown, for tests.
    QImage shown() const;

private:
    void show(QImage image);

    QLabel *canvas_;
};

}  // namespace glyphmill
