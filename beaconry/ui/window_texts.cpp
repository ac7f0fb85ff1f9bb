/*
 * Carries language-file texts onto Qt objects found by their control and command numbers.
 * ApplyWindowSection reads the file, wraps the window and menu in WindowTexts and MenuTexts, and
 * lets ApplySection call their setters; both wrappers find actions through CommandAction.
 */
#include "beaconry/ui/window_texts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>

#include "qtcommon/numbered.h"
#include "qtcommon/qt_text.h"

namespace beaconry {

QAction *CommandAction(const QObject *root, int command) {
    // Inside a menu the search walks its actions in order and goes down into each submenu before
    // the next action, returning the first match; any other root searches all of its QAction
    // descendants.
    if (auto *menu = qobject_cast<const QMenu *>(root)) {
        for (QAction *action : menu->actions()) {
            if (qtcommon::ControlNumber(action) == command) return action;
            if (action->menu())
                if (QAction *found = CommandAction(action->menu(), command)) return found;
        }
        return nullptr;
    }
    for (QAction *action : root->findChildren<QAction *>())
        if (qtcommon::ControlNumber(action) == command) return action;
    return nullptr;
}

void WindowTexts::setControlText(int control, const std::u16string &text) {
    // A numbered menu wins over an action with the same number, and either wins over the base
    // class's widget lookup.
    for (QMenu *menu : window_->findChildren<QMenu *>()) {
        if (qtcommon::ControlNumber(menu) == control) {
            menu->setTitle(qtcommon::QtText(text));
            return;
        }
    }
    if (QAction *action = CommandAction(window_, control)) {
        action->setText(qtcommon::QtText(text));
        return;
    }
    WidgetTextTarget::setControlText(control, text);
}

void WindowTexts::selectEntry(int control, int position) {
    // Positions outside the combo box's entries are ignored.
    if (auto *combo = qtcommon::ControlOf<QComboBox>(window_, control); combo && position >= 0 && position < combo->count())
        combo->setCurrentIndex(position);
}

void WindowTexts::setColumnHeaders(int control, const std::vector<std::u16string> &headers) {
    auto *view = qtcommon::ControlOf<QAbstractItemView>(window_, control);
    if (!view || !view->model()) return;
    // Stops at whichever is fewer, the given headers or the model's columns; setHeaderData is
    // called with its default edit role.
    for (int column = 0; column < int(headers.size()) && column < view->model()->columnCount(); ++column)
        view->model()->setHeaderData(column, Qt::Horizontal, qtcommon::QtText(headers[std::size_t(column)]));
}

void MenuTexts::setCommandText(int command, const std::u16string &text) {
    if (QAction *action = CommandAction(menu_, command)) action->setText(qtcommon::QtText(text));
}

void MenuTexts::setTextAt(int position, const std::u16string &text) {
    const QList<QAction *> actions = menu_->actions();
    // Positions count the menu's top-level actions, separators included, since Qt keeps separators
    // as actions.
    if (position >= 0 && position < actions.size()) actions[position]->setText(qtcommon::QtText(text));
}

bool ApplyWindowSection(const std::filesystem::path &languageFile, std::string_view section, QWidget *window,
                        QMenu *menu, ListMode listMode) {
    const platform::XmlTextFile file(languageFile);
    WindowTexts windowTexts(window);
    MenuTexts menuTexts(menu);
    SectionTargets targets;
    // The wrappers live only for this call; a null window or menu leaves its targets unset.
    if (window) {
        targets.dialog = &windowTexts;
        targets.lists = &windowTexts;
    }
    if (menu) targets.menu = &menuTexts;
    targets.listMode = listMode;
    return ApplySection(file, section, targets);
}

}  // namespace beaconry
