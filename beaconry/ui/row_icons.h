// The list's row images, 10 x 15 pixels: 0 red (a fault), 1 grey (no printer state), 2 teal
// (no error).
#pragma once

#include <QIcon>

namespace beaconry {

QIcon RowIcon(int icon);

}  // namespace beaconry
