// The rotation page of the graphic wizard (dialog 147): four quarter turns, 0° first.
#pragma once

#include "glyphmill/dialogs/graphics/graphic_pictures.h"

namespace glyphmill {

class RotationPageModel {
public:
    // Starts at 0°: the turned picture is the source.
    explicit RotationPageModel(GraphicPictures &pictures);

    // 0 for 0°, 1 for 90°, 2 for 180°, 3 for 270°.
    int choice() const { return choice_; }

    // Turns the source clockwise by the choice, each time from the untouched source, so turns
    // never add up; 90° and 270° are opposite quarter turns. Other indexes are ignored.
    void choose(int index);

private:
    GraphicPictures &pictures_;
    int choice_ = 0;
};

}  // namespace glyphmill
