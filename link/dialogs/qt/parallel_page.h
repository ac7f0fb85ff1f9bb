// The parallel port page (dialog 134): the port name of the dialog's copy. It takes no texts
// from the language file.
#pragma once

#include <QComboBox>
#include <QWidget>

#include "link/dialogs/parallel_page_model.h"

namespace printer_link {

class ParallelPage : public QWidget {
    Q_OBJECT
public:
    ParallelPage(ParallelPageModel &model, QWidget *parent = nullptr);

    void refresh();
    QComboBox *name() const { return name_; }

private:
    ParallelPageModel &model_;
    QComboBox *name_;
};

}  // namespace printer_link
