/*
 * Shows the parallel port name of a ParallelPageModel in one editable list, capped at the model's
 * name length, and sends the user's picks and typing back to the model.
 */
#include "link/dialogs/qt/parallel_page.h"

#include <QFormLayout>
#include <QLineEdit>

#include "link/dialogs/link_dialog_numbers.h"
#include "link/dialogs/qt/list_binding.h"
#include "qtcommon/numbered.h"

namespace printer_link {

namespace numbers = dialog_numbers::parallel_page;

ParallelPage::ParallelPage(ParallelPageModel &model, QWidget *parent) : QWidget(parent), model_(model) {
    qtcommon::NumberedDialog(this, numbers::kDialog);
    auto *layout = new QFormLayout(this);
    name_ = qtcommon::Numbered(EditableList(this, ParallelPageModel::kNameLength), numbers::kName);
    layout->addRow(name_);
    // A pick redraws the page; typing only updates the model, so the text being edited is not
    // redrawn under the user.
    connect(name_, &QComboBox::activated, this, [this](int position) { model_.chooseName(position); refresh(); });
    connect(name_->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &text) { model_.typeName(qtcommon::Utf8Text(text)); });
    refresh();
}

void ParallelPage::refresh() { ShowList(name_, model_.name()); }

}  // namespace printer_link
