// Tables: rows, cells, colours, active cell, sorting, selection and their events.
#include "UiEssai.h"

#include <QHeaderView>
#include <QTableWidget>

#include <array>
#include <string>

namespace {

class TableEssai : public PanelEssai {
  protected:
    QTableWidget* T() { return qobject_cast<QTableWidget*>(Ctrl(E_TABLE)); }
    std::string Cell(int col, int row) {
        char b[64] = "?";
        EXPECT_EQ(GetTableCellVal(P, E_TABLE, MakePoint(col, row), b), 0);
        return b;
    }
    // Rows of (number, name, time).
    void Remplir(const std::vector<std::array<const char*, 3>>& lignes) {
        DeleteTableRows(P, E_TABLE, 1, -1);
        InsertTableRows(P, E_TABLE, -1, static_cast<int>(lignes.size()), VAL_CELL_STRING);
        for (std::size_t r = 0; r < lignes.size(); ++r)
            for (int c = 0; c < 3; ++c)
                SetTableCellVal(P, E_TABLE, MakePoint(c + 1, static_cast<int>(r) + 1),
                                lignes[r][static_cast<std::size_t>(c)]);
    }
};

TEST_F(TableEssai, RowsAreInsertedAndDeletedCountingFromOne) {
    int n = -1;
    GetNumTableRows(P, E_TABLE, &n);
    EXPECT_EQ(n, 0);
    GetNumTableColumns(P, E_TABLE, &n);
    EXPECT_EQ(n, 3);
    ASSERT_EQ(InsertTableRows(P, E_TABLE, -1, 3, VAL_CELL_STRING), 0);
    for (int r = 1; r <= 3; ++r)
        SetTableCellVal(P, E_TABLE, MakePoint(1, r), r);
    // Inserted before row 2, then one appended.
    ASSERT_EQ(InsertTableRows(P, E_TABLE, 2, 1, VAL_CELL_STRING), 0);
    SetTableCellVal(P, E_TABLE, MakePoint(1, 2), "x");
    ASSERT_EQ(InsertTableRows(P, E_TABLE, -1, 1, VAL_CELL_STRING), 0);
    GetNumTableRows(P, E_TABLE, &n);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(Cell(1, 1), "1");
    EXPECT_EQ(Cell(1, 2), "x");
    EXPECT_EQ(Cell(1, 3), "2");
    EXPECT_EQ(Cell(1, 5), "");
    ASSERT_EQ(DeleteTableRows(P, E_TABLE, 2, 1), 0);
    EXPECT_EQ(Cell(1, 2), "2");
    ASSERT_EQ(DeleteTableRows(P, E_TABLE, 1, -1), 0);
    GetNumTableRows(P, E_TABLE, &n);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(DeleteTableRows(P, E_TABLE, 1, -1), 0); // empty table: nothing to do
}

TEST_F(TableEssai, CellValuesAndOutOfRangeCells) {
    InsertTableRows(P, E_TABLE, -1, 2, VAL_CELL_STRING);
    EXPECT_EQ(SetTableCellVal(P, E_TABLE, MakePoint(2, 1), "Ren\xE9 \x80"), 0);
    EXPECT_EQ(Cell(2, 1), "Ren\xE9 \x80");
    SetTableCellVal(P, E_TABLE, MakePoint(3, 2), 1.25);
    double d = 0;
    GetTableCellVal(P, E_TABLE, MakePoint(3, 2), &d);
    EXPECT_DOUBLE_EQ(d, 1.25);
    int i = 0;
    SetTableCellVal(P, E_TABLE, MakePoint(1, 2), 9999);
    GetTableCellVal(P, E_TABLE, MakePoint(1, 2), &i);
    EXPECT_EQ(i, 9999);
    for (Point p : {MakePoint(0, 1), MakePoint(4, 1), MakePoint(1, 0), MakePoint(1, 3)}) {
        EXPECT_LT(SetTableCellVal(P, E_TABLE, p, "x"), 0);
        char b[8];
        EXPECT_LT(GetTableCellVal(P, E_TABLE, p, b), 0);
        EXPECT_STREQ(b, "");
    }
    // A long cell is cut to the buffer.
    SetTableCellVal(P, E_TABLE, MakePoint(2, 2), "abcdefghijkl");
    char petit[5];
    GetTableCellVal(P, E_TABLE, MakePoint(2, 2), petit);
    EXPECT_STREQ(petit, "abcd");
}

TEST_F(TableEssai, CellBackgroundsAreSetAndReadBack) {
    InsertTableRows(P, E_TABLE, -1, 3, VAL_CELL_STRING);
    ASSERT_EQ(
        SetTableCellRangeAttribute(P, E_TABLE, MakeRect(2, 1, 1, -1), ATTR_TEXT_BGCOLOR, 0xE8E8E8),
        0);
    SetTableCellAttribute(P, E_TABLE, MakePoint(3, 3), ATTR_TEXT_BGCOLOR, 0xFFFF00);
    int v = 0;
    for (int c = 1; c <= 3; ++c) {
        GetTableCellAttribute(P, E_TABLE, MakePoint(c, 2), ATTR_TEXT_BGCOLOR, &v);
        EXPECT_EQ(v, 0xE8E8E8) << c;
    }
    GetTableCellAttribute(P, E_TABLE, MakePoint(3, 3), ATTR_TEXT_BGCOLOR, &v);
    EXPECT_EQ(v, 0xFFFF00);
    GetTableCellAttribute(P, E_TABLE, MakePoint(1, 1), ATTR_TEXT_BGCOLOR, &v);
    EXPECT_EQ(v, 0xFFFFFF & static_cast<int>(T()->palette().color(QPalette::Base).rgb()));
    SetTableCellRangeAttribute(P, E_TABLE, MakeRect(1, 1, -1, -1), ATTR_TEXT_POINT_SIZE, 7);
    GetTableCellAttribute(P, E_TABLE, MakePoint(2, 3), ATTR_TEXT_POINT_SIZE, &v);
    EXPECT_EQ(v, 7);
}

TEST_F(TableEssai, ColumnsAndRowsTakeTheirAttributes) {
    InsertTableRows(P, E_TABLE, -1, 4, VAL_CELL_STRING);
    ASSERT_EQ(SetTableColumnAttribute(P, E_TABLE, 2, ATTR_LABEL_TEXT, "Nation"), 0);
    ASSERT_EQ(SetTableColumnAttribute(P, E_TABLE, 2, ATTR_LABEL_COLOR, 0xFFFF00), 0);
    ASSERT_EQ(SetTableColumnAttribute(P, E_TABLE, 2, ATTR_COLUMN_WIDTH, 77), 0);
    ASSERT_EQ(SetTableColumnAttribute(P, E_TABLE, -1, ATTR_CELL_TYPE, VAL_CELL_STRING), 0);
    ASSERT_EQ(SetTableColumnAttribute(P, E_TABLE, 1, ATTR_LABEL_POINT_SIZE, 8), 0);
    EXPECT_EQ(T()->horizontalHeaderItem(1)->text(), "Nation");
    EXPECT_EQ(T()->horizontalHeaderItem(1)->foreground().color().rgb() & 0xFFFFFF, 0xFFFF00u);
    EXPECT_EQ(T()->columnWidth(1), 77);
    EXPECT_LT(SetTableColumnAttribute(P, E_TABLE, 4, ATTR_COLUMN_WIDTH, 10), 0);
    // 14-pixel rows, for new rows too.
    ASSERT_EQ(SetTableRowAttribute(P, E_TABLE, -1, ATTR_SIZE_MODE, VAL_USE_EXPLICIT_SIZE), 0);
    ASSERT_EQ(SetTableRowAttribute(P, E_TABLE, -1, ATTR_ROW_HEIGHT, 14), 0);
    InsertTableRows(P, E_TABLE, -1, 1, VAL_CELL_STRING);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(T()->rowHeight(r), 14) << r;
    ASSERT_EQ(SetTableRowAttribute(P, E_TABLE, 2, ATTR_ROW_HEIGHT, 20), 0);
    EXPECT_EQ(T()->rowHeight(1), 20);
}

struct AttrTable {
    const char* Nom;
    int Attr;
    int Valeur;
};

TEST_F(TableEssai, TableAttributesRoundTrip) {
    const AttrTable cas[] = {
        {"column label height", ATTR_COLUMN_LABELS_HEIGHT, 26},
        {"no row sizing", ATTR_ENABLE_ROW_SIZING, 0},
        {"row sizing", ATTR_ENABLE_ROW_SIZING, 1},
        {"no column sizing", ATTR_ENABLE_COLUMN_SIZING, 0},
        {"column sizing", ATTR_ENABLE_COLUMN_SIZING, 1},
        {"no popup menu", ATTR_ENABLE_POPUP_MENU, 0},
        {"text size", ATTR_TEXT_POINT_SIZE, 9},
    };
    for (const AttrTable& c : cas) {
        SCOPED_TRACE(c.Nom);
        ASSERT_EQ(SetCtrlAttribute(P, E_TABLE, c.Attr, c.Valeur), 0);
        int v = -1;
        ASSERT_EQ(GetCtrlAttribute(P, E_TABLE, c.Attr, &v), 0);
        EXPECT_EQ(v, c.Valeur);
    }
    SetCtrlAttribute(P, E_TABLE, ATTR_ENABLE_COLUMN_SIZING, 0);
    EXPECT_EQ(T()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
}

TEST_F(TableEssai, CellsAreNotEditableUnlessTheirColumnIsMadeSo) {
    InsertTableRows(P, E_TABLE, -1, 2, VAL_CELL_STRING);
    SetTableCellVal(P, E_TABLE, MakePoint(1, 1), "a");
    SetTableCellVal(P, E_TABLE, MakePoint(2, 1), "b");
    EXPECT_FALSE(T()->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(T()->editTriggers(), QAbstractItemView::NoEditTriggers);
    ASSERT_EQ(SetTableColumnAttribute(P, E_TABLE, 2, ATTR_CELL_MODE, VAL_HOT), 0);
    EXPECT_FALSE(T()->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(T()->item(0, 1)->flags() & Qt::ItemIsEditable);
    SetTableCellVal(P, E_TABLE, MakePoint(2, 2), "c"); // a new item of that column too
    EXPECT_TRUE(T()->item(1, 1)->flags() & Qt::ItemIsEditable);
    int m = -1;
    GetTableCellAttribute(P, E_TABLE, MakePoint(2, 2), ATTR_CELL_MODE, &m);
    EXPECT_EQ(m, VAL_HOT);
    ASSERT_EQ(SetTableColumnAttribute(P, E_TABLE, -1, ATTR_CELL_MODE, VAL_INDICATOR), 0);
    EXPECT_FALSE(T()->item(1, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(T()->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(TableEssai, ScrollingByFirstVisibleRowAndOffset) {
    SetTableRowAttribute(P, E_TABLE, -1, ATTR_ROW_HEIGHT, 14);
    InsertTableRows(P, E_TABLE, -1, 200, VAL_CELL_STRING);
    ProcessDrawEvents();
    ASSERT_EQ(SetCtrlAttribute(P, E_TABLE, ATTR_FIRST_VISIBLE_ROW, 150), 0);
    int v = 0;
    GetCtrlAttribute(P, E_TABLE, ATTR_FIRST_VISIBLE_ROW, &v);
    EXPECT_EQ(v, 150);
    EXPECT_LT(SetCtrlAttribute(P, E_TABLE, ATTR_FIRST_VISIBLE_ROW, 201), 0);
    // Right after rows were added, before anything was drawn.
    InsertTableRows(P, E_TABLE, -1, 100, VAL_CELL_STRING);
    ASSERT_EQ(SetCtrlAttribute(P, E_TABLE, ATTR_FIRST_VISIBLE_ROW, 250), 0);
    GetCtrlAttribute(P, E_TABLE, ATTR_FIRST_VISIBLE_ROW, &v);
    EXPECT_EQ(v, 250);
    ProcessDrawEvents();
    GetCtrlAttribute(P, E_TABLE, ATTR_FIRST_VISIBLE_ROW, &v);
    EXPECT_EQ(v, 250);
    ASSERT_EQ(SetCtrlAttribute(P, E_TABLE, ATTR_SCROLL_BARS, VAL_VERT_SCROLL_BAR), 0);
    GetCtrlAttribute(P, E_TABLE, ATTR_SCROLL_BARS, &v);
    EXPECT_EQ(v, VAL_VERT_SCROLL_BAR);
    SetCtrlAttribute(P, E_TABLE, ATTR_SCROLL_BARS, VAL_BOTH_SCROLL_BARS);
    SetTableColumnAttribute(P, E_TABLE, -1, ATTR_COLUMN_WIDTH, 300);
    ProcessDrawEvents();
    ASSERT_EQ(SetCtrlAttribute(P, E_TABLE, ATTR_HSCROLL_OFFSET, 40), 0);
    GetCtrlAttribute(P, E_TABLE, ATTR_HSCROLL_OFFSET, &v);
    EXPECT_EQ(v, 40);
}

struct Tri {
    const char* Nom;
    int Cle;
    int Descendant;
    std::vector<std::string> Dossards; // column 1 after the sort
};

TEST_F(TableEssai, SortMovesWholeRowsStablyByTheKeyText) {
    const Tri cas[] = {
        {"by name ascending", 2, 0, {"3", "1", "4", "2"}},
        {"by name descending", 2, 1, {"2", "1", "4", "3"}},
        {"by time ascending, ties keep order", 3, 0, {"2", "4", "1", "3"}},
        {"by time descending, ties keep order", 3, 1, {"1", "3", "2", "4"}},
    };
    for (const Tri& c : cas) {
        SCOPED_TRACE(c.Nom);
        Remplir({{"1", "Martin", "1:02.50"},
                 {"2", "Zoe", "0:59.10"},
                 {"3", "Albert", "1:02.50"},
                 {"4", "Martin", "0:59.10"}});
        SetTableCellAttribute(P, E_TABLE, MakePoint(1, 1), ATTR_TEXT_BGCOLOR, 0xFF0000);
        ASSERT_EQ(SortTableCells(P, E_TABLE, MakeRect(1, 1, -1, -1), VAL_ROW_MAJOR, c.Cle,
                                 c.Descendant, nullptr, nullptr),
                  0);
        std::vector<std::string> lu;
        for (int r = 1; r <= 4; ++r)
            lu.push_back(Cell(1, r));
        EXPECT_EQ(lu, c.Dossards);
        // The whole row moved: name and colour follow the number.
        for (int r = 1; r <= 4; ++r) {
            if (Cell(1, r) == "3") {
                EXPECT_EQ(Cell(2, r), "Albert");
            }
            if (Cell(1, r) == "1") {
                int v = 0;
                GetTableCellAttribute(P, E_TABLE, MakePoint(1, r), ATTR_TEXT_BGCOLOR, &v);
                EXPECT_EQ(v, 0xFF0000);
            }
        }
    }
    // Only the rows of the range move.
    Remplir({{"9", "c", ""}, {"8", "b", ""}, {"7", "a", ""}});
    SortTableCells(P, E_TABLE, MakeRect(2, 1, 2, -1), VAL_ROW_MAJOR, 2, 0, nullptr, nullptr);
    EXPECT_EQ(Cell(1, 1), "9");
    EXPECT_EQ(Cell(1, 2), "7");
    EXPECT_EQ(Cell(1, 3), "8");
    EXPECT_LT(SortTableCells(P, E_TABLE, MakeRect(1, 1, -1, -1), 0, 9, 0, nullptr, nullptr), 0);
}

TEST_F(TableEssai, ActiveCellAndSelection) {
    InsertTableRows(P, E_TABLE, -1, 5, VAL_CELL_STRING);
    ASSERT_EQ(SetActiveTableCell(P, E_TABLE, MakePoint(2, 4)), 0);
    Point p{};
    ASSERT_EQ(GetActiveTableCell(P, E_TABLE, &p), 0);
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, 4);
    ASSERT_EQ(SetTableSelection(P, E_TABLE, MakeRect(1, 3, 1, 1)), 0);
    auto sel = T()->selectedRanges();
    ASSERT_EQ(sel.size(), 1);
    EXPECT_EQ(sel[0].topRow(), 0);
    EXPECT_EQ(sel[0].leftColumn(), 2);
    EXPECT_EQ(sel[0].rowCount(), 1);
    EXPECT_EQ(sel[0].columnCount(), 1);
    SetTableSelection(P, E_TABLE, MakeRect(2, 1, -1, -1));
    EXPECT_EQ(T()->selectedItems().size() + 0, 0); // cells without items are still selected
    EXPECT_EQ(T()->selectionModel()->selectedIndexes().size(), 4 * 3);
}

TEST_F(TableEssai, ClickOnACellGivesActiveCellChange) {
    InsertTableRows(P, E_TABLE, -1, 3, VAL_CELL_STRING);
    ProcessDrawEvents();
    QRect r = T()->visualRect(T()->model()->index(1, 2));
    QTest::mouseClick(T()->viewport(), Qt::LeftButton, {}, r.center());
    ProcessSystemEvents();
    ASSERT_FALSE(Appels().empty());
    EXPECT_EQ(Appels().back(), (Appel{P, E_TABLE, EVENT_ACTIVE_CELL_CHANGE, 2, 3}));
    Point p{};
    GetActiveTableCell(P, E_TABLE, &p);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 2);
}

TEST_F(TableEssai, ClickOnAColumnLabelGives43WithTheColumn) {
    InsertTableRows(P, E_TABLE, -1, 2, VAL_CELL_STRING);
    ProcessDrawEvents();
    QHeaderView* h = T()->horizontalHeader();
    for (int c : {3, 1}) {
        Appels().clear();
        int x = h->sectionViewportPosition(c - 1) + h->sectionSize(c - 1) / 2;
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
        ProcessSystemEvents();
        ASSERT_FALSE(Appels().empty());
        bool vu = false;
        for (const Appel& a : Appels())
            if (a.Evenement == EVENT_COLUMN_LABEL_CLICK) {
                EXPECT_EQ(a, (Appel{P, E_TABLE, EVENT_COLUMN_LABEL_CLICK, 0, c}));
                vu = true;
            }
        EXPECT_TRUE(vu) << c << " first event " << Appels()[0].Evenement << " " << Appels()[0].D1
                        << " " << Appels()[0].D2;
    }
}

TEST_F(TableEssai, TableWithoutCallbackGivesNoCommit) {
    InsertTableRows(P, E_TABLE2, -1, 2, VAL_CELL_STRING);
    auto* t = qobject_cast<QTableWidget*>(Ctrl(E_TABLE2));
    ProcessDrawEvents();
    QRect r = t->visualRect(t->model()->index(0, 0));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
    int p = 0, c = 0;
    EXPECT_EQ(GetUserEvent(0, &p, &c), 0);
}

} // namespace
