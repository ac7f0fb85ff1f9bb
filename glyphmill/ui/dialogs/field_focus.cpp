/*
 * Hooks the application's focusChanged signal to call entered or left for one group of fields.
 * owner is the connection's context, so the watch ends when owner is destroyed.
 */
#include "glyphmill/ui/dialogs/field_focus.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

namespace glyphmill {

void WatchFieldFocus(QObject *owner, std::vector<const QWidget *> fields, std::function<void()> entered,
                     std::function<void()> left) {
    QObject::connect(qApp, &QApplication::focusChanged, owner,
                     [fields = std::move(fields), entered = std::move(entered), left = std::move(left)](
                         QWidget *old, QWidget *now) {
                         const auto inGroup = [&fields](const QWidget *widget) {
                             return widget && std::ranges::find(fields, widget) != fields.end();
                         };
                         // Focus arriving in any field of the group calls entered, even when it
                         // came from another field of the group. left needs a real widget outside
                         // the group, so a null now calls neither.
                         if (inGroup(now)) entered();
                         else if (inGroup(old) && now) left();
                     });
}

}  // namespace glyphmill
