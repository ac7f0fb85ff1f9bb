// The file dialogs' name filters, in a real file dialog over a real folder: each reads as its
// label and lists the files of its extension in either letter case.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <fstream>

#include "glyphmill/dialogs/downloads/download_workflows.h"
#include "glyphmill/dialogs/graphics/graphic_workflow.h"
#include "printer/bitmap_font_file.h"
#include "qtcommon/name_filters.h"
#include "qtcommon/qt_text.h"
#include "tests/glyphmill_ui/ui_test_support.h"

namespace {

namespace fs = std::filesystem;

struct FilterCase {
    const char *what;
    QString filters;
    QString shown;            // the first filter as the dialog's list shows it
    QStringList listed;       // the files it lists, sorted
};

// The files the dialog lists under its first filter once the folder is read.
QStringList listedFiles(QFileDialog &dialog, const QString &folder) {
    auto *view = dialog.findChild<QListView *>(QStringLiteral("listView"));
    auto *model = dialog.findChild<QFileSystemModel *>();
    if (!view || !model) return {QStringLiteral("no list")};
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    dialog.setDirectory(folder);
    if (loaded.isEmpty()) loaded.wait(5000);
    QStringList names;
    QTest::qWait(50);  // the model sorts after loading
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row)
        names << view->model()->index(row, 0, root).data().toString();
    names.sort();
    return names;
}

TEST(FileDialogFilters, ReadAsTheirLabelsAndMatchBothCases) {
    const fs::path folder = fs::temp_directory_path() / ("glyphmill-filters-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (const char *name : {"A.ZKZ", "b.zkz", "c.Zkz", "d.ttf", "E.OTF", "f.TTF", "g.txt", "README", "h.PNG", "i.bmp"})
        std::ofstream(folder / name) << "x";
    const FilterCase cases[] = {
        {"a saved font", QString::fromStdString(printer::FontFileFilter("KDXZ")), QStringLiteral("KDXZ Font (*.ZKZ)"),
         {"A.ZKZ", "b.zkz", "c.Zkz"}},
        {"TrueType fonts", qtcommon::QtText(std::u16string(glyphmill::kTrueTypeFilter)),
         QStringLiteral("Font Files (*.ttf *.otf)"), {"E.OTF", "d.ttf", "f.TTF"}},
        {"any file", qtcommon::QtText(std::u16string(glyphmill::kAnyFileFilter)), QStringLiteral("(*.*)"),
         {"A.ZKZ", "E.OTF", "README", "b.zkz", "c.Zkz", "d.ttf", "f.TTF", "g.txt", "h.PNG", "i.bmp"}},
        {"pictures", qtcommon::QtText(std::u16string(glyphmill::kGraphicFilter)).section(QStringLiteral(";;"), 4, 4),
         QStringLiteral("PNG (*.png)"), {"h.PNG"}},
    };
    for (const FilterCase &c : cases) {
        SCOPED_TRACE(c.what);
        QFileDialog dialog(nullptr, QStringLiteral("Open"), QString(), qtcommon::EitherCaseNameFilters(c.filters));
        dialog.setOptions(QFileDialog::DontUseNativeDialog | qtcommon::kNameFilterOptions);
        auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        EXPECT_EQ(types->itemText(0), c.shown);
        EXPECT_EQ(listedFiles(dialog, QString::fromStdString(folder.string())), c.listed);
    }
    fs::remove_all(folder);
}

}  // namespace
