// What the widget tests share: a host that plays the language file and records what the
// dialogs ask of it, the library's devices with the port tests recorded, and a user's ways of
// choosing a list entry and typing into a field.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "link/dialogs/link_dialog_context.h"
#include "link/dialogs/qt/link_dialog_host.h"
#include "link/dialogs/qt/list_binding.h"
#include "qtcommon/numbered.h"
#include "link/dialogs/qt/search_network_dialog.h"

namespace link_dialog_tests {

// The progress of a search dialog passes quickly in tests.
inline const printer_link::SearchTiming kQuickSearch{std::chrono::milliseconds(5), std::chrono::milliseconds(1)};

class RecordingHost : public printer_link::LinkDialogHost {
public:
    // What the language file holds for one dialog number.
    struct Section {
        QString caption;
        std::map<int, QString> texts;      // labels, buttons and frames by control number
        std::map<int, QStringList> lists;  // combo box entries by control number
    };
    std::map<int, Section> sections;

    std::vector<int> appliedDialogs;
    std::vector<int> messages;
    std::vector<QString> texts;
    std::vector<QWidget *> parents;  // of every message and text, in order
    std::vector<std::string> calls;  // "store", "bind"
    std::vector<std::pair<std::string, std::string>> storedChoices;
    std::vector<std::string> boundModules;
    bool storeSucceeds = true;
    bool bindSucceeds = true;

    void applyTexts(QWidget *dialog, int dialogNumber) override {
        appliedDialogs.push_back(dialogNumber);
        const auto found = sections.find(dialogNumber);
        if (found == sections.end()) return;
        const Section &section = found->second;
        if (!section.caption.isEmpty()) dialog->setWindowTitle(section.caption);
        for (QWidget *control : controlsOf(dialog)) {
            const int number = qtcommon::ControlNumber(control);
            const auto text = section.texts.find(number);
            if (text != section.texts.end()) setText(control, text->second);
            const auto list = section.lists.find(number);
            auto *combo = qobject_cast<QComboBox *>(control);
            if (combo && list != section.lists.end()) {
                combo->clear();
                combo->addItems(list->second);
            }
        }
    }
    void showMessage(QWidget *parent, int number) override {
        messages.push_back(number);
        parents.push_back(parent);
    }
    void showText(QWidget *parent, const QString &text) override {
        texts.push_back(text);
        parents.push_back(parent);
    }
    bool storePrinterChoice(const std::string &language, printer_link::Memory memory) override {
        calls.push_back("store");
        storedChoices.emplace_back(language, printer_link::MemoryName(memory));
        return storeSucceeds;
    }
    bool bindModule(const std::string &language) override {
        calls.push_back("bind");
        boundModules.push_back(language);
        return bindSucceeds;
    }

private:
    // The numbered controls of dialog itself: a page inside it carries a dialog number of its
    // own and keeps its controls, whose numbers may repeat those of the dialog.
    static std::vector<QWidget *> controlsOf(QWidget *dialog) {
        std::vector<QWidget *> controls;
        for (QWidget *widget : dialog->findChildren<QWidget *>()) {
            if (qtcommon::ControlNumber(widget) == 0) continue;
            QWidget *owner = widget->parentWidget();
            while (owner && owner != dialog && qtcommon::DialogNumber(owner) == 0) owner = owner->parentWidget();
            if (owner == dialog) controls.push_back(widget);
        }
        return controls;
    }
    static void setText(QWidget *control, const QString &text) {
        if (auto *label = qobject_cast<QLabel *>(control)) label->setText(text);
        else if (auto *button = qobject_cast<QAbstractButton *>(control)) button->setText(text);
        else if (auto *frame = qobject_cast<QGroupBox *>(control)) frame->setTitle(text);
    }
};

// The communication library's devices; every port handed to the port test is recorded.
struct RecordedPortTests {
    std::vector<printer_link::tagPORTINFO> ports;

    printer_link::LinkDevices devices() {
        printer_link::LinkDevices devices = printer_link::LinkDevices::library();
        devices.testPort = [this, test = devices.testPort](const printer_link::tagPORTINFO &port) {
            ports.push_back(port);
            return test(port);
        };
        return devices;
    }
};

inline std::vector<std::string> entriesOf(const QComboBox *combo) { return printer_link::ListEntries(combo); }
inline std::string textOf(const QComboBox *combo) { return combo->currentText().toStdString(); }

// Chooses an entry the way a user does: opens the list and clicks the entry.
inline void pick(QComboBox *combo, int position) {
    ASSERT_TRUE(combo->isEnabled());
    ASSERT_LT(position, combo->count());
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    const QRect entry = view->visualRect(combo->model()->index(position, combo->modelColumn()));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entry.center());
    ASSERT_EQ(combo->currentIndex(), position) << "the click did not choose the entry";
}

// Replaces what a line edit holds by typing, as a user who selected all of it would.
inline void retype(QLineEdit *edit, const QString &text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

inline bool waitFor(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 10000); }

}  // namespace link_dialog_tests
