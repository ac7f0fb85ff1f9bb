// The resource list's column layout, selection and select-all rules.
#include <gtest/gtest.h>

#include "glyphmill/dialogs/resources/resource_list_model.h"
#include "modules/common/wide_text.h"

namespace {

using glyphmill::ColumnAlignment;
using glyphmill::ResourceListModel;

// Memory and size are fixed, so that the tests vary only the name and the type. SetField writes
// each column, and FieldOf reads it back in names().
FileRecord record(const std::u16string &name, const std::u16string &type = u"Font") {
    FileRecord r{};
    kdx::SetField(r.memory, u"FLASH");
    kdx::SetField(r.name, name);
    kdx::SetField(r.type, type);
    kdx::SetField(r.size, u"1024");
    return r;
}

std::vector<std::u16string> names(const std::vector<FileRecord> &records) {
    std::vector<std::u16string> out;
    for (const FileRecord &r : records) out.emplace_back(kdx::FieldOf(r.name));
    return out;
}

// Every file is given the default type Font, and the records are passed in through setRecords, the
// same way a refresh fills the list.
ResourceListModel listOf(std::initializer_list<const char16_t *> files) {
    std::vector<FileRecord> records;
    for (const char16_t *file : files) records.push_back(record(file));
    ResourceListModel model;
    model.setRecords(records);
    return model;
}

// A layout entry reads title, width and alignment, separated by commas. A missing or non-numeric
// width falls back to 100. Alignment 1 is centre and 2 is right; any other value, or none at all,
// is left.
TEST(ColumnLayout, WidthAndAlignmentRules) {
    struct Case {
        std::u16string layout;
        std::u16string title;
        int width;
        ColumnAlignment alignment;
    };
    const Case cases[] = {
        {u"Name,120", u"Name", 120, ColumnAlignment::Left},
        {u"Name", u"Name", 100, ColumnAlignment::Left},        // no width
        {u"Name,wide", u"Name", 100, ColumnAlignment::Left},   // not a number
        {u"Size,80,1", u"Size", 80, ColumnAlignment::Centre},
        {u"Size,80,2", u"Size", 80, ColumnAlignment::Right},
        {u"Size,80,7", u"Size", 80, ColumnAlignment::Left},
    };
    for (const Case &c : cases) {
        const auto columns = glyphmill::ParseColumnLayout(c.layout);
        ASSERT_EQ(columns.size(), 1u);
        EXPECT_EQ(columns[0].title, c.title);
        EXPECT_EQ(columns[0].width, c.width);
        EXPECT_EQ(columns[0].alignment, c.alignment);
    }
}

// Columns are joined with ";". Every width is 120 except Type's, which is 140, and the string
// parses back to the same four columns.
TEST(ColumnLayout, TheFourResourceColumns) {
    const auto layout = glyphmill::ResourceColumnLayout({u"Memory", u"Name", u"Type", u"Size"});
    EXPECT_EQ(layout, u"Memory,120;Name,120;Type,140;Size,120");
    const auto columns = glyphmill::ParseColumnLayout(layout);
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[2].width, 140);
    EXPECT_EQ(columns[3].title, u"Size");
}

TEST(ResourceList, RowsShowTheRecordFieldsInOrder) {
    const auto texts = glyphmill::RowTexts(record(u"LOGO.GRF", u"Graphic"));
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"FLASH", u"LOGO.GRF", u"Graphic", u"1024"}));
}

// Records of type Font and of type Data both ask for the test text; only the Graphic record does
// not.
TEST(ResourceList, OnlyFontsAskForTheTestText) {
    EXPECT_FALSE(glyphmill::TestPrintAsksText(record(u"LOGO.GRF", u"Graphic")));
    EXPECT_TRUE(glyphmill::TestPrintAsksText(record(u"ARIAL.TTF", u"Font")));
    EXPECT_TRUE(glyphmill::TestPrintAsksText(record(u"CODES.DAT", u"Data")));
}

// Rows 0, 2 and 3 are selected. selectedRecords returns them in row order, not in the order they
// were picked, and removeSelected leaves B and E in place with no selection left over.
TEST(ResourceList, DeletingThreeOfFiveKeepsTheOthersInOrder) {
    ResourceListModel model = listOf({u"A", u"B", u"C", u"D", u"E"});
    for (std::size_t row : {0u, 2u, 3u}) model.select(row, true);
    EXPECT_EQ(names(model.selectedRecords()), (std::vector<std::u16string>{u"A", u"C", u"D"}));
    model.removeSelected();
    EXPECT_EQ(names(model.records()), (std::vector<std::u16string>{u"B", u"E"}));
    EXPECT_EQ(model.selectedCount(), 0u);
}

// The select-all box is derived from the rows. Clearing any one row clears the box, selecting the
// last missing row sets it again, and toggling the box clears every row.
TEST(ResourceList, SelectAllBoxFollowsTheRows) {
    ResourceListModel model = listOf({u"A", u"B", u"C"});
    model.toggleSelectAll();
    EXPECT_TRUE(model.selectAll());
    EXPECT_EQ(model.selectedCount(), 3u);
    model.select(1, false);  // one row deselected clears the box
    EXPECT_FALSE(model.selectAll());
    model.select(1, true);   // every row selected sets it again
    EXPECT_TRUE(model.selectAll());
    model.toggleSelectAll();
    EXPECT_EQ(model.selectedCount(), 0u);
}

// The box is kept across setRecords. When it is set, each incoming row is selected, so two new
// rows give a count of 2.
TEST(ResourceList, RefreshWithTheBoxSetSelectsEveryNewRow) {
    ResourceListModel model = listOf({u"A"});
    model.toggleSelectAll();
    model.setRecords({record(u"X"), record(u"Y")});
    EXPECT_EQ(model.selectedCount(), 2u);
    EXPECT_TRUE(model.selectAll());
}

// setSelection replaces the whole selection each time, so one case does not carry into the next.
// Delete needs any selection, while test print needs exactly one row.
TEST(ResourceList, ContextMenuEnabling) {
    ResourceListModel model = listOf({u"A", u"B", u"C"});
    struct Case {
        std::vector<std::size_t> rows;
        bool remove, print;
    };
    const Case cases[] = {{{}, false, false}, {{1}, true, true}, {{0, 2}, true, false}};
    for (const Case &c : cases) {
        std::vector<bool> selection(3, false);
        for (std::size_t row : c.rows) selection[row] = true;
        model.setSelection(selection);
        EXPECT_EQ(model.canDelete(), c.remove) << c.rows.size();
        EXPECT_EQ(model.canTestPrint(), c.print) << c.rows.size();
    }
}

}  // namespace
