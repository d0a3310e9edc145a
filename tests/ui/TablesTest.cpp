// Tables: rows, cells, colours, active cell, sorting, selection and their events.
#include "UiEssai.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace {

// Pairs the library's table calls with direct reads of the QTableView behind E_TABLE. The API
// counts rows and columns from 1 while the Qt model counts from 0, so API cell (column c, row r)
// is model index(r-1, c-1).
class TableEssai : public PanelEssai {
  protected:
    // qobject_cast gives null when the control is not a QTableView.
    QTableView* T() { return qobject_cast<QTableView*>(Ctrl(E_TABLE)); }
    QModelIndex I(int ligne, int colonne) { return T()->model()->index(ligne, colonne); }
    Qt::ItemFlags Drapeaux(int ligne, int colonne) {
        return T()->model()->flags(I(ligne, colonne));
    }
    QVariant Donnee(int ligne, int colonne, int role) { return I(ligne, colonne).data(role); }
    // MakePoint takes (column, row). The buffer starts as "?", so a read that wrote nothing would
    // show up.
    std::string Cell(int col, int row) {
        char b[64] = "?";
        EXPECT_EQ(GetTableCellVal(P, E_TABLE, MakePoint(col, row), b), 0);
        return b;
    }
    // Rows of (number, name, time).
    void Remplir(const std::vector<std::array<const char*, 3>>& lignes) {
        // Row 1 with count -1 clears every row; position -1 then appends the new rows at the end.
        DeleteTableRows(P, E_TABLE, 1, -1);
        InsertTableRows(P, E_TABLE, -1, static_cast<int>(lignes.size()), VAL_CELL_STRING);
        for (std::size_t r = 0; r < lignes.size(); ++r)
            for (int c = 0; c < 3; ++c)
                SetTableCellVal(P, E_TABLE, MakePoint(c + 1, static_cast<int>(r) + 1),
                                lignes[r][static_cast<std::size_t>(c)]);
    }
};

// Trace: rows hold 1,2,3. Inserting one row at 2 gives 1,new,2,3, and the new row is set to "x".
// Appending gives 1,x,2,3,"" (five rows). Deleting row 2 then gives 1,2,3,"". Numbers written as
// ints read back as text.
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
    // Deleting every row of an empty table still returns 0.
    EXPECT_EQ(DeleteTableRows(P, E_TABLE, 1, -1), 0); // empty table: nothing to do
}

// The out-of-range points are column 0, column 4 of three, row 0 and row 3 of two. Each is refused
// with a negative result, and the read leaves an empty string in the buffer. The non-ASCII bytes
// written first must come back byte for byte.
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
    // Five bytes hold "abcd" plus the terminator.
    char petit[5];
    GetTableCellVal(P, E_TABLE, MakePoint(2, 2), petit);
    EXPECT_STREQ(petit, "abcd");
}

TEST_F(TableEssai, CellBackgroundsAreSetAndReadBack) {
    InsertTableRows(P, E_TABLE, -1, 3, VAL_CELL_STRING);
    // MakeRect is (top, left, height, width) with -1 meaning to the end, so this colours every
    // column of row 2.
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
    // An uncoloured cell reads back the palette's Base colour; rgb() carries alpha in its top
    // byte, which is masked off.
    EXPECT_EQ(v, 0xFFFFFF & static_cast<int>(T()->palette().color(QPalette::Base).rgb()));
    SetTableCellRangeAttribute(P, E_TABLE, MakeRect(1, 1, -1, -1), ATTR_TEXT_POINT_SIZE, 7);
    GetTableCellAttribute(P, E_TABLE, MakePoint(2, 3), ATTR_TEXT_POINT_SIZE, &v);
    EXPECT_EQ(v, 7);
}

// Column 2 of the API is header section 1 of the model. Column -1 means every column, and column 4
// does not exist, so it is refused.
TEST_F(TableEssai, ColumnsAndRowsTakeTheirAttributes) {
    InsertTableRows(P, E_TABLE, -1, 4, VAL_CELL_STRING);
    ASSERT_EQ(SetTableColumnAttribute(P, E_TABLE, 2, ATTR_LABEL_TEXT, "Nation"), 0);
    ASSERT_EQ(SetTableColumnAttribute(P, E_TABLE, 2, ATTR_LABEL_COLOR, 0xFFFF00), 0);
    ASSERT_EQ(SetTableColumnAttribute(P, E_TABLE, 2, ATTR_COLUMN_WIDTH, 77), 0);
    ASSERT_EQ(SetTableColumnAttribute(P, E_TABLE, -1, ATTR_CELL_TYPE, VAL_CELL_STRING), 0);
    ASSERT_EQ(SetTableColumnAttribute(P, E_TABLE, 1, ATTR_LABEL_POINT_SIZE, 8), 0);
    EXPECT_EQ(T()->model()->headerData(1, Qt::Horizontal).toString(), "Nation");
    EXPECT_EQ(qvariant_cast<QBrush>(T()->model()->headerData(1, Qt::Horizontal, Qt::ForegroundRole))
                      .color()
                      .rgb() &
                  0xFFFFFF,
              0xFFFF00u);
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

// Each attribute is set and must read back unchanged, in table order. The cases leave column
// sizing on, so it is turned off again before checking that header section 0 became Fixed.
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

// By default no cell is editable. VAL_HOT on API column 2 makes only model column 1 editable,
// including a cell first written after the mode was set. The view's edit triggers stay
// NoEditTriggers throughout, and VAL_INDICATOR on all columns removes editability again.
TEST_F(TableEssai, CellsAreNotEditableUnlessTheirColumnIsMadeSo) {
    InsertTableRows(P, E_TABLE, -1, 2, VAL_CELL_STRING);
    SetTableCellVal(P, E_TABLE, MakePoint(1, 1), "a");
    SetTableCellVal(P, E_TABLE, MakePoint(2, 1), "b");
    EXPECT_FALSE(Drapeaux(0, 0) & Qt::ItemIsEditable);
    EXPECT_EQ(T()->editTriggers(), QAbstractItemView::NoEditTriggers);
    ASSERT_EQ(SetTableColumnAttribute(P, E_TABLE, 2, ATTR_CELL_MODE, VAL_HOT), 0);
    EXPECT_FALSE(Drapeaux(0, 0) & Qt::ItemIsEditable);
    EXPECT_TRUE(Drapeaux(0, 1) & Qt::ItemIsEditable);
    SetTableCellVal(P, E_TABLE, MakePoint(2, 2), "c"); // a new item of that column too
    EXPECT_TRUE(Drapeaux(1, 1) & Qt::ItemIsEditable);
    int m = -1;
    GetTableCellAttribute(P, E_TABLE, MakePoint(2, 2), ATTR_CELL_MODE, &m);
    EXPECT_EQ(m, VAL_HOT);
    ASSERT_EQ(SetTableColumnAttribute(P, E_TABLE, -1, ATTR_CELL_MODE, VAL_INDICATOR), 0);
    EXPECT_FALSE(Drapeaux(1, 1) & Qt::ItemIsEditable);
    EXPECT_EQ(T()->editTriggers(), QAbstractItemView::NoEditTriggers);
}

// With 200 rows, row 150 can be made the first visible one but row 201 cannot. After 100 more rows
// are appended without drawing, row 250 is accepted at once and still holds after the draw.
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
    // Three columns of 300 pixels make 900 pixels, more than the table's 250-pixel width, so a
    // horizontal offset of 40 is reachable.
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

// Keys are compared as text. Names are Martin(1), Zoe(2), Albert(3), Martin(4): ascending gives
// 3,1,4,2, and descending gives 2,1,4,3. The tied Martins keep 1 before 4 in both directions. For
// times, "0:59.10" sorts before "1:02.50", giving 2,4,1,3 ascending and 1,3,2,4 descending.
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
        // Only the cell of number 1 is coloured, so its colour must follow that row to wherever it
        // lands.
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
    // The range is rows 2..3 only (top 2, height 2), sorted by name. "b"(8) and "a"(7) swap to
    // 7,8, and row 1 keeps 9.
    SortTableCells(P, E_TABLE, MakeRect(2, 1, 2, -1), VAL_ROW_MAJOR, 2, 0, nullptr, nullptr);
    EXPECT_EQ(Cell(1, 1), "9");
    EXPECT_EQ(Cell(1, 2), "7");
    EXPECT_EQ(Cell(1, 3), "8");
    // With 0 in place of VAL_ROW_MAJOR and key column 9, beyond the three columns, the sort is
    // refused.
    EXPECT_LT(SortTableCells(P, E_TABLE, MakeRect(1, 1, -1, -1), 0, 9, 0, nullptr, nullptr), 0);
}

TEST_F(TableEssai, ActiveCellAndSelection) {
    InsertTableRows(P, E_TABLE, -1, 5, VAL_CELL_STRING);
    ASSERT_EQ(SetActiveTableCell(P, E_TABLE, MakePoint(2, 4)), 0);
    Point p{};
    ASSERT_EQ(GetActiveTableCell(P, E_TABLE, &p), 0);
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, 4);
    // Rectangle top 1, left 3, one cell, which is model row 0 and column 2.
    ASSERT_EQ(SetTableSelection(P, E_TABLE, MakeRect(1, 3, 1, 1)), 0);
    const QItemSelection sel = T()->selectionModel()->selection();
    ASSERT_EQ(sel.size(), 1);
    EXPECT_EQ(sel[0].top(), 0);
    EXPECT_EQ(sel[0].left(), 2);
    EXPECT_EQ(sel[0].height(), 1);
    EXPECT_EQ(sel[0].width(), 1);
    // Rows 2 to the end of five rows, by all three columns, gives 4 * 3 = 12 selected indices.
    SetTableSelection(P, E_TABLE, MakeRect(2, 1, -1, -1));
    EXPECT_EQ(T()->selectionModel()->selectedIndexes().size(), 4 * 3);
}

TEST_F(TableEssai, ClickOnACellGivesActiveCellChange) {
    InsertTableRows(P, E_TABLE, -1, 3, VAL_CELL_STRING);
    ProcessDrawEvents();
    QRect r = T()->visualRect(T()->model()->index(1, 2));
    QTest::mouseClick(T()->viewport(), Qt::LeftButton, {}, r.center());
    ProcessSystemEvents();
    ASSERT_FALSE(Appels().empty());
    // The event gives row then column (2, 3), while GetActiveTableCell gives x as column 3 and y
    // as row 2.
    EXPECT_EQ(Appels().back(), (Appel{P, E_TABLE, EVENT_ACTIVE_CELL_CHANGE, 2, 3}));
    Point p{};
    GetActiveTableCell(P, E_TABLE, &p);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 2);
}

// A click on a label gives the label click and nothing else: the active cell, and the
// selection, stay where they were, with or without an active cell before.
TEST_F(TableEssai, ClickOnALabelGives43AndLeavesTheActiveCell) {
    InsertTableRows(P, E_TABLE, -1, 3, VAL_CELL_STRING);
    ProcessDrawEvents();
    QHeaderView* hc = T()->horizontalHeader();
    QHeaderView* hl = T()->verticalHeader();
    // The row header must be shown for the row-label click to land on it.
    ASSERT_TRUE(hl->isVisible());
    const struct {
        bool Colonne;
        int Numero;
    } labels[] = {{true, 3}, {true, 1}, {false, 2}};
    for (bool Active : {false, true}) {
        if (Active) {
            ASSERT_EQ(SetActiveTableCell(P, E_TABLE, MakePoint(2, 3)), 0);
        }
        const QModelIndex avant = T()->currentIndex();
        ASSERT_EQ(avant.isValid(), Active);
        for (const auto& l : labels) {
            SCOPED_TRACE(std::string(l.Colonne ? "column " : "row ") + std::to_string(l.Numero) +
                         (Active ? " with an active cell" : " without an active cell"));
            Appels().clear();
            // n is the 0-based section. The click goes to its centre along the header, and to the
            // middle of the header across it.
            const int n = l.Numero - 1;
            if (l.Colonne)
                QTest::mouseClick(hc->viewport(), Qt::LeftButton, {},
                                  QPoint(hc->sectionViewportPosition(n) + hc->sectionSize(n) / 2,
                                         hc->height() / 2));
            else
                QTest::mouseClick(hl->viewport(), Qt::LeftButton, {},
                                  QPoint(hl->width() / 2,
                                         hl->sectionViewportPosition(n) + hl->sectionSize(n) / 2));
            ProcessSystemEvents();
            ASSERT_EQ(Appels().size(), 1u)
                << "first event " << (Appels().empty() ? 0 : Appels()[0].Evenement);
            // Column and row label clicks both give EVENT_COLUMN_LABEL_CLICK. A row label gives
            // (row, 0) and a column label gives (0, column).
            EXPECT_EQ(Appels()[0], (Appel{P, E_TABLE, EVENT_COLUMN_LABEL_CLICK,
                                          l.Colonne ? 0 : l.Numero, l.Colonne ? l.Numero : 0}));
            EXPECT_EQ(T()->currentIndex(), avant);
            EXPECT_FALSE(T()->selectionModel()->hasSelection());
        }
    }
}

// The table taking the keyboard focus, by the window's activation or the Tab key, moves
// no active cell; a click on the first cell then makes it the active one.
TEST_F(TableEssai, TakingTheFocusMovesNoActiveCell) {
    InsertTableRows(P, E_TABLE, -1, 3, VAL_CELL_STRING);
    QWidget* fenetre = T()->window();
    // The window must really be active before the focus change, or the activation path would not
    // be exercised.
    fenetre->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre));
    T()->setFocus(Qt::TabFocusReason);
    ProcessSystemEvents();
    ASSERT_TRUE(T()->hasFocus());
    for (const Appel& a : Appels())
        EXPECT_NE(a.Evenement, EVENT_ACTIVE_CELL_CHANGE) << a.D1 << " " << a.D2;
    EXPECT_FALSE(T()->currentIndex().isValid());
    Appels().clear();
    QTest::mouseClick(T()->viewport(), Qt::LeftButton, {}, T()->visualRect(I(0, 0)).center());
    ProcessSystemEvents();
    ASSERT_FALSE(Appels().empty());
    EXPECT_EQ(Appels().back(), (Appel{P, E_TABLE, EVENT_ACTIVE_CELL_CHANGE, 1, 1}));
}

// E_TABLE2 has no callback in the resource, and after a click on its first cell GetUserEvent must
// still give 0.
TEST_F(TableEssai, TableWithoutCallbackGivesNoCommit) {
    InsertTableRows(P, E_TABLE2, -1, 2, VAL_CELL_STRING);
    auto* t = qobject_cast<QTableView*>(Ctrl(E_TABLE2));
    ProcessDrawEvents();
    QRect r = t->visualRect(t->model()->index(0, 0));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
    int p = 0, c = 0;
    EXPECT_EQ(GetUserEvent(0, &p, &c), 0);
}

// Rows written after rows were removed hold only what was written to them: nothing of
// the removed rows' texts, colours, sizes or modes.
struct Retrait {
    const char* Nom;
    int Debut; // first row removed
    int Nb;    // -1: to the end
};

// "every row" leaves n = 0, so the new rows are 1..6. "rows in the middle" removes rows 2..4 and
// keeps old rows 1, 5 and 6 as rows 1..3, so n = 3 and the new rows are 4..9. Every old row had
// its own colour (0x102030 * r), size (20 + r) and "old" texts, and the column modes change
// between the removal and the new rows.
TEST_F(TableEssai, RowsWrittenAfterARemovalStartBlank) {
    const Retrait cas[] = {{"every row", 1, -1}, {"rows in the middle", 2, 3}};
    for (const Retrait& c : cas) {
        SCOPED_TRACE(c.Nom);
        DeleteTableRows(P, E_TABLE, 1, -1);
        SetTableColumnAttribute(P, E_TABLE, 2, ATTR_CELL_MODE, VAL_HOT);
        InsertTableRows(P, E_TABLE, -1, 6, VAL_CELL_STRING);
        for (int r = 1; r <= 6; ++r) {
            SetTableCellRangeAttribute(P, E_TABLE, MakeRect(r, 1, 1, -1), ATTR_TEXT_BGCOLOR,
                                       0x102030 * r);
            SetTableCellRangeAttribute(P, E_TABLE, MakeRect(r, 1, 1, -1), ATTR_TEXT_POINT_SIZE,
                                       20 + r);
            for (int col = 1; col <= 3; ++col)
                SetTableCellVal(P, E_TABLE, MakePoint(col, r), "old");
        }
        ASSERT_EQ(DeleteTableRows(P, E_TABLE, c.Debut, c.Nb), 0);
        SetTableColumnAttribute(P, E_TABLE, 2, ATTR_CELL_MODE, VAL_INDICATOR);
        SetTableColumnAttribute(P, E_TABLE, 3, ATTR_CELL_MODE, VAL_HOT);
        int n = 0;
        GetNumTableRows(P, E_TABLE, &n);
        InsertTableRows(P, E_TABLE, -1, 6, VAL_CELL_STRING);
        // The palette Base colour without its alpha byte, the value an uncoloured cell reads back.
        const int base = static_cast<int>(T()->palette().color(QPalette::Base).rgb() & 0xFFFFFF);
        for (int r = n + 1; r <= n + 6; ++r) {
            // Column 1 coloured only, column 2 written only, column 3 sized only.
            SetTableCellAttribute(P, E_TABLE, MakePoint(1, r), ATTR_TEXT_BGCOLOR, 0xABCDEF);
            SetTableCellVal(P, E_TABLE, MakePoint(2, r), "new");
            SetTableCellAttribute(P, E_TABLE, MakePoint(3, r), ATTR_TEXT_POINT_SIZE, 9);
            int v = 0;
            EXPECT_EQ(Cell(1, r), "");
            GetTableCellAttribute(P, E_TABLE, MakePoint(1, r), ATTR_TEXT_BGCOLOR, &v);
            EXPECT_EQ(v, 0xABCDEF);
            // Donnee uses the 0-based model row. A cell given only a colour must have no font of
            // its own.
            EXPECT_FALSE(Donnee(r - 1, 0, Qt::FontRole).isValid());
            EXPECT_EQ(Cell(2, r), "new");
            GetTableCellAttribute(P, E_TABLE, MakePoint(2, r), ATTR_TEXT_BGCOLOR, &v);
            EXPECT_EQ(v, base);
            GetTableCellAttribute(P, E_TABLE, MakePoint(2, r), ATTR_TEXT_POINT_SIZE, &v);
            int taille = 0;
            GetCtrlAttribute(P, E_TABLE, ATTR_TEXT_POINT_SIZE, &taille);
            // A cell whose size was never set reads back the table's own text size.
            EXPECT_EQ(v, taille);
            EXPECT_FALSE(Drapeaux(r - 1, 1) & Qt::ItemIsEditable);
            EXPECT_EQ(Cell(3, r), "");
            GetTableCellAttribute(P, E_TABLE, MakePoint(3, r), ATTR_TEXT_POINT_SIZE, &v);
            EXPECT_EQ(v, 9);
            EXPECT_FALSE(Donnee(r - 1, 2, Qt::BackgroundRole).isValid());
            EXPECT_TRUE(Drapeaux(r - 1, 2) & Qt::ItemIsEditable);
        }
        // The rows left in place keep what they had.
        for (int r = 1; r <= n; ++r)
            EXPECT_EQ(Cell(3, r), "old") << r;
        // Resets every column mode, since column 3 would otherwise stay hot into the next case.
        SetTableColumnAttribute(P, E_TABLE, -1, ATTR_CELL_MODE, VAL_INDICATOR);
    }
    // Whatever was left over goes with the events, and the table works on.
    DeleteTableRows(P, E_TABLE, 1, -1);
    // After clearing and a pass of the event loop, the table must still take a new row and value.
    ProcessSystemEvents();
    InsertTableRows(P, E_TABLE, -1, 1, VAL_CELL_STRING);
    SetTableCellVal(P, E_TABLE, MakePoint(1, 1), "after");
    EXPECT_EQ(Cell(1, 1), "after");
}

// Row 1 is sized before the table font turns bold and italic, and row 2 after. Only row 2's fonts
// are bold and italic, and the size 7 is stored as a pixel size.
TEST_F(TableEssai, CellSizesFollowTheTableFontOfTheMoment) {
    InsertTableRows(P, E_TABLE, -1, 2, VAL_CELL_STRING);
    SetTableCellRangeAttribute(P, E_TABLE, MakeRect(1, 1, 1, -1), ATTR_TEXT_POINT_SIZE, 7);
    QFont gras = T()->font();
    gras.setBold(true);
    gras.setItalic(true);
    T()->setFont(gras);
    SetTableCellRangeAttribute(P, E_TABLE, MakeRect(2, 1, 1, -1), ATTR_TEXT_POINT_SIZE, 7);
    for (int c = 0; c < 3; ++c) {
        EXPECT_FALSE(qvariant_cast<QFont>(Donnee(0, c, Qt::FontRole)).bold()) << c;
        EXPECT_TRUE(qvariant_cast<QFont>(Donnee(1, c, Qt::FontRole)).bold()) << c;
        EXPECT_TRUE(qvariant_cast<QFont>(Donnee(1, c, Qt::FontRole)).italic()) << c;
        EXPECT_EQ(qvariant_cast<QFont>(Donnee(1, c, Qt::FontRole)).pixelSize(), 7) << c;
    }
}

// A long sort moves every row whole, cells without a value included, compared with the
// same stable sort done here on the rows' texts.
TEST_F(TableEssai, LongSortsMoveEveryRowWhole) {
    struct Ligne {
        std::string Num, Nom, Temps;
        int Fond;
    };
    const int n = 300;
    std::vector<Ligne> lignes;
    for (int r = 0; r < n; ++r) {
        char nom[16], temps[16];
        // (r * 37) % 101 takes 101 values over 300 rows, so most names occur three times. For
        // example, r = 1 gives "N037" and time "919", and r = 2 gives "N074" and "838".
        std::snprintf(nom, sizeof nom, "N%03d", (r * 37) % 101); // many equal names
        std::snprintf(temps, sizeof temps, "%d", (r * 7919) % 1000);
        lignes.push_back(
            {std::to_string(r + 1), nom, r % 5 == 0 ? "" : temps, (0x010101 * r) & 0xFFFFFF});
    }
    struct Cas {
        const char* Nom;
        int Cle, Descendant, Haut, Hauteur; // rows of the range
    };
    const Cas cas[] = {
        {"by name", 2, 0, 1, -1},
        {"by name descending", 2, 1, 1, -1},
        {"by time, empty cells moving", 3, 0, 1, -1},
        {"rows 50 to 249 by time descending", 3, 1, 50, 200},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        DeleteTableRows(P, E_TABLE, 1, -1);
        InsertTableRows(P, E_TABLE, -1, n, VAL_CELL_STRING);
        for (int r = 1; r <= n; ++r) {
            const Ligne& l = lignes[static_cast<std::size_t>(r - 1)];
            SetTableCellVal(P, E_TABLE, MakePoint(1, r), l.Num.c_str());
            SetTableCellVal(P, E_TABLE, MakePoint(2, r), l.Nom.c_str());
            if (!l.Temps.empty()) SetTableCellVal(P, E_TABLE, MakePoint(3, r), l.Temps.c_str());
            SetTableCellAttribute(P, E_TABLE, MakePoint(1, r), ATTR_TEXT_BGCOLOR, l.Fond);
        }
        ASSERT_EQ(SortTableCells(P, E_TABLE, MakeRect(c.Haut, 1, c.Hauteur, -1), VAL_ROW_MAJOR,
                                 c.Cle, c.Descendant, nullptr, nullptr),
                  0);
        // The expectation is std::stable_sort on the same key texts. Descending uses y < x, which
        // still keeps equal keys in their original order, and an empty time sorts first ascending
        // and last descending.
        std::vector<Ligne> attendu = lignes;
        const auto debut = attendu.begin() + (c.Haut - 1);
        // For the last case, begin + 49 to begin + 249 covers list indices 49..248, which are
        // table rows 50..249.
        const auto fin = c.Hauteur < 0 ? attendu.end() : debut + c.Hauteur;
        std::stable_sort(debut, fin, [&](const Ligne& a, const Ligne& b) {
            const std::string& x = c.Cle == 2 ? a.Nom : a.Temps;
            const std::string& y = c.Cle == 2 ? b.Nom : b.Temps;
            return c.Descendant ? y < x : x < y;
        });
        for (int r = 1; r <= n; ++r) {
            const Ligne& l = attendu[static_cast<std::size_t>(r - 1)];
            ASSERT_EQ(Cell(1, r), l.Num) << r;
            EXPECT_EQ(Cell(2, r), l.Nom) << r;
            EXPECT_EQ(Cell(3, r), l.Temps) << r;
            // A cell never written has no DisplayRole data, and that absence must move with its
            // row.
            EXPECT_EQ(!Donnee(r - 1, 2, Qt::DisplayRole).isValid(), l.Temps.empty()) << r;
            int v = 0;
            GetTableCellAttribute(P, E_TABLE, MakePoint(1, r), ATTR_TEXT_BGCOLOR, &v);
            EXPECT_EQ(v, l.Fond) << r;
        }
    }
}

// The first visible row of rows of many heights, near the end of the table and far from
// it, lies where the header itself puts it.
TEST_F(TableEssai, FirstVisibleRowOfRowsOfManyHeights) {
    InsertTableRows(P, E_TABLE, -1, 400, VAL_CELL_STRING);
    for (int r = 1; r <= 400; ++r)
        SetTableRowAttribute(P, E_TABLE, r, ATTR_ROW_HEIGHT, 8 + (r * 13) % 17);
    for (int cible : {390, 400, 337, 336, 200, 3, 1}) {
        SCOPED_TRACE(cible);
        // Each round inserts a row before row 399, so the header must work out section positions
        // again before the scroll.
        InsertTableRows(P, E_TABLE, 399, 1, VAL_CELL_STRING); // positions to be counted again
        ASSERT_EQ(SetCtrlAttribute(P, E_TABLE, ATTR_FIRST_VISIBLE_ROW, cible), 0);
        QHeaderView* h = T()->verticalHeader();
        const int max = std::max(0, h->length() - T()->viewport()->height());
        // The scroll bar must sit at the target row's header position, clamped to the largest
        // scroll (header length minus viewport height), which the targets near the end reach.
        EXPECT_EQ(T()->verticalScrollBar()->value(), std::min(h->sectionPosition(cible - 1), max));
    }
}

} // namespace
