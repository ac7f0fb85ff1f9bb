/*
 * Keeps the chosen quarter turn and, on each valid choice, rewrites the shared rotated picture
 * from the source, starting with no turn.
 */
#include "glyphmill/dialogs/graphics/rotation_page_model.h"

#include "images/image_geometry.h"

namespace glyphmill {

RotationPageModel::RotationPageModel(GraphicPictures &pictures) : pictures_(pictures) { choose(0); }

void RotationPageModel::choose(int index) {
    if (index < 0 || index > 3) return;
    choice_ = index;
    pictures_.rotated = images::RotateClockwise(pictures_.source, static_cast<images::QuarterTurns>(index));
}

}  // namespace glyphmill
