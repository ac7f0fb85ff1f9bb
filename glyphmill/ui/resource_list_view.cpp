/*
 * Shows the printer's file records as rows of a tree widget, while ResourceListModel holds the
 * records and which of them are selected. Each change goes to the model first, and then showRows
 * or showSelection copies it into the widget. A selection the user makes flows back through
 * takeSelectionFromList, and the showing_ flag keeps the two directions apart. Columns exist only
 * after applyTexts reads them from the language file, and the header's box and the context menu
 * report back through signals.
 */
#include "glyphmill/ui/resource_list_view.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "glyphmill/session/glyphmill_session.h"
#include "glyphmill/dialogs/window/main_window_rules.h"
#include "glyphmill/settings/language_file.h"
#include "glyphmill/settings/text_catalogue.h"
#include "qtcommon/numbered.h"
#include "qtcommon/qt_text.h"
#include "glyphmill/ui/user_prompts.h"

namespace glyphmill {
namespace {

// The box is kBoxSize pixels square and sits kBoxLeft pixels in from the first section's left
// edge, both where paintSection draws it and where boxRect tests a click.
constexpr int kBoxSize = 13;
constexpr int kBoxLeft = 6;
// Room left of the first column's title for the box.
const QString kTitlePadding = QStringLiteral("      ");

Qt::Alignment alignmentOf(ColumnAlignment alignment) {
    switch (alignment) {
        case ColumnAlignment::Centre: return Qt::AlignHCenter | Qt::AlignVCenter;
        case ColumnAlignment::Right: return Qt::AlignRight | Qt::AlignVCenter;
        case ColumnAlignment::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// The pop-up menu, relabelled by command number.
class PopupTexts : public PopupTextTarget {
public:
    explicit PopupTexts(QMenu &menu) : menu_(menu) {}
    void setEntryText(int command, const std::u16string &text) override {
        for (QAction *action : menu_.actions())
            if (qtcommon::ControlNumber(action) == command) action->setText(qtcommon::QtText(text));
    }

private:
    QMenu &menu_;
};

}  // namespace

SelectAllHeader::SelectAllHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(false);
    setSectionsMovable(false);
    setSectionResizeMode(QHeaderView::Fixed);
    setSortIndicatorShown(false);
}

void SelectAllHeader::setChecked(bool checked) {
    if (checked_ == checked) return;
    checked_ = checked;
    viewport()->update();
}

QRect SelectAllHeader::boxRect() const {
    // Follows the first section as the header scrolls; with a header 25 pixels high, the box spans
    // y 6 to 19.
    return QRect(sectionViewportPosition(0) + kBoxLeft, (height() - kBoxSize) / 2, kBoxSize, kBoxSize);
}

void SelectAllHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const {
    // The base painting is bracketed by save and restore, so the box is drawn with the painter
    // state as it was handed in.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (logicalIndex != 0) return;
    QStyleOptionButton box;
    box.rect = QRect(rect.left() + kBoxLeft, rect.top() + (rect.height() - kBoxSize) / 2, kBoxSize, kBoxSize);
    box.state = QStyle::State_Enabled | (checked_ ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, this);
}

void SelectAllHeader::mousePressEvent(QMouseEvent *event) {
    // A left click on the box goes only to boxClicked; any other press is handled by the base
    // class as usual.
    if (event->button() == Qt::LeftButton && boxRect().contains(event->position().toPoint())) {
        emit boxClicked();
        return;
    }
    QHeaderView::mousePressEvent(event);
}

ResourceListView::ResourceListView(QWidget *parent) : QWidget(parent), list_(new QTreeWidget(this)) {
    setProperty(qtcommon::kDialogNumberProperty, 311);
    qtcommon::Numbered(list_, 1050);
    header_ = new SelectAllHeader(list_);
    list_->setHeader(header_);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSortingEnabled(false);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    // No columns until applyTexts, so rows filled before it show no text.
    list_->setColumnCount(0);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);

    connect(header_, &SelectAllHeader::boxClicked, this, &ResourceListView::toggleSelectAll);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &ResourceListView::takeSelectionFromList);
    connect(list_, &QWidget::customContextMenuRequested, this, &ResourceListView::openContextMenu);
}

bool ResourceListView::applyTexts() {
    const auto titles = SectionTexts(GlyphmillSession::current().languageFile, "ResList", 4);
    // Returns before clearing anything, so a missing section leaves the old columns and rows in
    // place.
    if (!titles) return false;
    const std::vector<ListColumn> columns = ParseColumnLayout(ResourceColumnLayout(*titles));
    list_->clear();
    list_->setColumnCount(static_cast<int>(columns.size()));
    QStringList labels;
    for (std::size_t i = 0; i < columns.size(); ++i)
        labels << (i == 0 ? kTitlePadding : QString()) + qtcommon::QtText(columns[i].title);
    list_->setHeaderLabels(labels);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        list_->setColumnWidth(static_cast<int>(i), columns[i].width);
        list_->headerItem()->setTextAlignment(static_cast<int>(i), alignmentOf(columns[i].alignment));
    }
    // The clear above dropped every row, so the rows are built again from the model.
    showRows();
    return true;
}

void ResourceListView::setRecords(std::vector<FileRecord> records) {
    model_.setRecords(std::move(records));
    showRows();
}

void ResourceListView::removeSelected() {
    model_.removeSelected();
    showRows();
}

void ResourceListView::clear() {
    model_.clear();
    showRows();
}

void ResourceListView::selectRows(const std::vector<std::size_t> &rows) {
    list_->clearSelection();
    // clearSelection and each setSelected emit itemSelectionChanged while showing_ is false, so
    // the model takes this selection just as it would from a user; rows past the end give no item
    // and are skipped.
    for (std::size_t row : rows)
        if (QTreeWidgetItem *item = list_->topLevelItem(static_cast<int>(row))) item->setSelected(true);
}

void ResourceListView::showRows() {
    // clear and setSelected emit itemSelectionChanged; without this flag, takeSelectionFromList
    // would copy the emptied or half-built list back into the model and lose its selection.
    showing_ = true;
    list_->clear();
    for (const FileRecord &record : model_.records()) {
        auto *item = new QTreeWidgetItem(list_);
        const std::vector<std::u16string> texts = RowTexts(record);
        // Writes as many cells as both the widget's columns and the record's texts allow; extra
        // texts are dropped, and missing ones leave their cells blank.
        for (int column = 0; column < list_->columnCount() && column < static_cast<int>(texts.size()); ++column)
            item->setText(column, qtcommon::QtText(texts[static_cast<std::size_t>(column)]));
    }
    showing_ = false;
    showSelection();
}

void ResourceListView::showSelection() {
    showing_ = true;
    for (int row = 0; row < list_->topLevelItemCount(); ++row)
        list_->topLevelItem(row)->setSelected(model_.isSelected(static_cast<std::size_t>(row)));
    showing_ = false;
    header_->setChecked(model_.selectAll());
}

void ResourceListView::takeSelectionFromList() {
    if (showing_) return;
    std::vector<bool> selected(static_cast<std::size_t>(list_->topLevelItemCount()));
    for (int row = 0; row < list_->topLevelItemCount(); ++row)
        selected[static_cast<std::size_t>(row)] = list_->topLevelItem(row)->isSelected();
    model_.setSelection(selected);
    header_->setChecked(model_.selectAll());
}

void ResourceListView::toggleSelectAll() {
    model_.toggleSelectAll();
    showSelection();
}

void ResourceListView::openContextMenu(const QPoint &position) {
    QMenu menu(this);
    for (int command : {kCommandDelete, kCommandTestPrint}) {
        QAction *action = menu.addAction(command == kCommandDelete ? QStringLiteral("文件删除(&D)")
                                                                   : QStringLiteral("测试打印(&P)"));
        qtcommon::Numbered(action, command);
        // Enabled by CommandEnabled from the number of selected records alone.
        action->setEnabled(CommandEnabled(command, CommandState{{}, model_.selectedCount()}));
        connect(action, &QAction::triggered, this, [this, command] { emit commandRequested(command); });
    }
    PopupTexts texts(menu);
    // When the language texts fail, the user is told, but the menu still opens with the labels set
    // above.
    if (!ApplyContextMenuTexts(GlyphmillSession::current().languageFile, texts))
        ShowMessage(this, messages::kMenuTextsFailed);
    // The position arrives in viewport coordinates from customContextMenuRequested; exec blocks
    // until the menu closes, while the menu on the stack is still alive.
    menu.exec(list_->viewport()->mapToGlobal(position));
}

}  // namespace glyphmill
