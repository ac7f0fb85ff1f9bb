// The focus as the wizard pages' checks need it: a group of fields is entered when the focus
// goes into one of them, and left when it moves from one of them to a widget outside the
// group. Moving between the group's own fields, or the window losing the focus, is neither.
#pragma once

#include <functional>
#include <vector>

class QObject;
class QWidget;

namespace glyphmill {

// Watches for the life of `owner`.
void WatchFieldFocus(QObject *owner, std::vector<const QWidget *> fields, std::function<void()> entered,
                     std::function<void()> left);

}  // namespace glyphmill
