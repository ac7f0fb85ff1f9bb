/*
 * Adapts a QMenuBar to the language file's menu lookups. Top-level items are reached by their
 * position in the bar and entries inside a pop-up by the command number attached to each action. A
 * position with no item or no menu is ignored, and new entries get their actions from the factory
 * the window passes in.
 */
#include "glyphmill/ui/menu_bar_texts.h"

#include <QMenu>
#include <QMenuBar>

#include "qtcommon/numbered.h"
#include "qtcommon/qt_text.h"

namespace glyphmill {

// Null for a position outside the bar, so every caller below does nothing for it.
QAction *MenuBarTexts::topLevel(int position) const {
    const QList<QAction *> items = bar_.actions();
    return position >= 0 && position < items.size() ? items[position] : nullptr;
}

int MenuBarTexts::topLevelCount() const { return static_cast<int>(bar_.actions().size()); }

void MenuBarTexts::setTopLevelText(int position, const std::u16string &text) {
    if (QAction *item = topLevel(position)) item->setText(qtcommon::QtText(text));
}

int MenuBarTexts::entryCount(int position) const {
    QAction *item = topLevel(position);
    return item && item->menu() ? static_cast<int>(item->menu()->actions().size()) : 0;
}

void MenuBarTexts::setEntryText(int position, int command, const std::u16string &text) {
    QAction *item = topLevel(position);
    if (!item || !item->menu()) return;
    // Every entry carrying this number is relabelled, not only the first.
    for (QAction *entry : item->menu()->actions())
        if (qtcommon::ControlNumber(entry) == command) entry->setText(qtcommon::QtText(text));
}

void MenuBarTexts::insertPopup(int position, const std::u16string &text) {
    auto *menu = new QMenu(qtcommon::QtText(text), &bar_);
    // A position at or past the end appends; for example, position 5 on a bar of three menus adds
    // a fourth at the end.
    if (QAction *before = topLevel(position)) bar_.insertMenu(before, menu);
    else bar_.addMenu(menu);
}

void MenuBarTexts::appendEntry(int position, int command, const std::u16string &text) {
    QAction *item = topLevel(position);
    if (!item || !item->menu()) return;
    item->menu()->addAction(makeAction_(command, qtcommon::QtText(text)));
}

void MenuBarTexts::insertSeparator(int position, int index) {
    QAction *item = topLevel(position);
    if (!item || !item->menu()) return;
    const QList<QAction *> entries = item->menu()->actions();
    // Separators count as entries here, and an index out of range appends the separator at the
    // end.
    if (index >= 0 && index < entries.size()) item->menu()->insertSeparator(entries[index]);
    else item->menu()->addSeparator();
}

}  // namespace glyphmill
