// The file dialogs' name filters ("KDXZ Font (*.ZKZ)", "(*.*) (*)") as the user reads them and
// as they match: every pattern in both letter cases, since a file copied from another system
// may be "FONT.zkz" as well as "FONT.ZKZ".
#pragma once

#include <QFileDialog>
#include <QString>

namespace qtcommon {

// Rewrites each ";;"-separated filter so that it shows what it names and matches both cases:
// "KDXZ Font (*.ZKZ)" becomes "KDXZ Font (*.ZKZ) (*.ZKZ *.zkz)"; a filter whose label carries
// its own patterns ("(*.*) (*)") shows the label alone. Meant for a dialog that hides the
// filters' details (HideNameFilterDetails), which leaves out the last parenthesis.
QString EitherCaseNameFilters(const QString &filters);

// The options a file dialog takes these filters with.
inline constexpr QFileDialog::Options kNameFilterOptions = QFileDialog::HideNameFilterDetails;

}  // namespace qtcommon
