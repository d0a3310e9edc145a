// User-interface services of the platform layer: panels loaded from the
// resource files under ui/, controls named by their id in the panel, tables,
// events, cursors and the standard popups.
//
// Resources: a resource file "Name.uir" is the folder ui/Name/ holding one Qt
// Designer file per panel. The top widget of a panel carries the integer
// property "panelId" and, when it has one, the string property "callback";
// each control carries "ctrlId", "ctrlKind" and, when it has one, "callback".
// Callback names are bound to functions registered with PlatEnregistrerCallbacks (before
// the panel is loaded). LoadPanel reports on stderr a name that is not registered; the
// events of such a control or panel go nowhere (they are never handed to GetUserEvent).
//
// Control kinds ("ctrlKind") and the Qt Designer class each one is drawn with:
//   "command"        command button           QPushButton (its text is its label)
//   "toggle"         toggle button            QPushButton (made checkable; value 0/1)
//   "pictureButton"  picture button           QPushButton or QToolButton, string property
//                                             "image" (a file under ui/), bool "toggle"
//   "ring"           ring                     QComboBox (string property "values": item
//                                             values separated by ';', default 0, 1, 2...)
//   "pictureRing"    picture ring             QLabel, "images" (files separated by ';'),
//                                             "values" as for a ring (default 0, 1, 2...)
//   "numeric"        numeric                  QSpinBox, or QDoubleSpinBox for decimals;
//                                             its range clamps every value set or typed
//   "checkBox"       check box                QCheckBox (its text is its label; value 0/1)
//   "switch"         binary (on/off) switch   any widget, replaced by the platform's switch
//   "led"            LED                      any widget, replaced by the platform's LED;
//                                             int properties "onColor", "offColor"
//   "slide"          slide                    QSlider
//   "textMsg"        text message             QLabel; bool "segments" for a seven-segment
//                                             face (display mirror)
//   "textBox"        text box (multi-line)    QPlainTextEdit; SetCtrlVal replaces the text
//   "string"         string (one line)        QLineEdit
//   "decoration"     decoration               QFrame
//   "picture"        picture                  QLabel, "image"
//   "table"          table of text cells      QTableWidget in the file; string property
//   "columnWidths":
//                                             pixels per column separated by ';'
//   "hyperlink"      a text message made a link by NewHyperLinkCtrl (not a resource kind)
// Picture files are looked up in the resource's own folder, then in ui/.
// A label may mark its shortcut letter with "__" before it ("__OK"): buttons show it as
// a mnemonic, other labels drop the mark; ATTR_LABEL_TEXT reads back the text as set.
// Every control except the buttons and the check box may carry a string property "label"
// (drawn by a QLabel beside the control) and "labelPos": "top" (default), "left", "right"
// or "bottom"; "labelAlign" "left" or "right" puts a label above or below on the control's
// left or right edge instead of its middle; "labelStyle" is a style sheet of the label's
// own; bool "labelVisible" false hides it at load. Int "ctrlMode" 0 makes an
// indicator (shows only, takes no input). A command button with bool "escapeKey" true is
// pressed by the Escape key while its panel is the last one loaded of those shown in its
// window.
//
// Panels: handles are positive, unique and never reused during a run. A child panel
// (LoadPanel with a parent) is drawn inside its parent's window, over the parent's
// controls, at its own position relative to the parent's top-left corner; so a settings
// page opens inside the main window and a modal dialog dims its parent while it stays
// usable itself (dimming a panel disables its own controls, not its child panels).
// Events: every user action is queued; callbacks run only inside GetUserEvent,
// ProcessSystemEvents and the modal popups' loops, never from SetCtrlVal and the like.
// A control commits on the user's click (buttons, check box, switch), choice (ring),
// value entered or stepped (numeric, slide), or Return / leaving a changed string.
// Panel callbacks get EVENT_CLOSE from the close box (the window stays open: the callback
// decides) and EVENT_LEFT_CLICK on the panel's background (eventData1 y, eventData2 x);
// table callbacks get EVENT_ACTIVE_CELL_CHANGE (row, column) and EVENT_COLUMN_LABEL_CLICK
// (0, column; row, 0 for a row label). GetUserEvent hands out only the commits of
// controls without callback, first in first out; other events without callback are dropped.
//
// Texts crossing this interface are Windows-1252 bytes. Every call that copies
// a text into a caller's buffer takes that buffer's size; the array overloads
// pass it on their own.
#pragma once

#include <cstddef>

// ---- events -------------------------------------------------------------
enum {
    EVENT_NONE = 0,
    EVENT_COMMIT = 1,
    EVENT_VAL_CHANGED = 2,
    EVENT_LEFT_CLICK = 3,
    EVENT_CLOSE = 11,
    EVENT_ACTIVE_CELL_CHANGE = 28,
    EVENT_COLUMN_LABEL_CLICK = 43,
};

typedef int (*CtrlCallbackPtr)(int panel, int control, int event, void* callbackData,
                               int eventData1, int eventData2);
typedef int (*PanelCallbackPtr)(int panel, int event, void* callbackData, int eventData1,
                                int eventData2);

struct PlatCallbackNomme {
    const char* Nom;
    CtrlCallbackPtr Ctrl;   // for a control callback
    PanelCallbackPtr Panel; // for a panel callback
};
// Makes the named callbacks known to LoadPanel; a later entry of the same name wins.
void PlatEnregistrerCallbacks(const PlatCallbackNomme* Table, std::size_t Nb);
template <std::size_t N> void PlatEnregistrerCallbacks(const PlatCallbackNomme (&Table)[N]) {
    PlatEnregistrerCallbacks(Table, N);
}
int InstallCtrlCallback(int panel, int control, CtrlCallbackPtr fn, void* callbackData);
int InstallPanelCallback(int panel, PanelCallbackPtr fn, void* callbackData);

// Handles the pending events (callbacks run inside) and returns EVENT_COMMIT with the
// panel and control of a control without callback that committed, else 0. Wait mode 0:
// when nothing was pending it first sleeps until the next event (a click, a serial byte,
// a timer) or 20 ms at most, so a loop that polls it keeps no core busy and still sees a
// click or a serial line at once. Wait mode 1: returns only with a commit.
int GetUserEvent(int waitMode, int* panel, int* control);
int ProcessDrawEvents(void);

// ---- panels -------------------------------------------------------------
// Parent 0 makes a top-level panel. Negative on failure (file or panel missing, malformed).
int LoadPanel(int parent, const char* fichier, int panelId);
int NewPanel(int parent, const char* titre, int top, int left, int height, int width);
int DisplayPanel(int panel);
int HidePanel(int panel);
int DiscardPanel(int panel);
int GetActivePanel(void);
int SetActivePanel(int panel);
int SetPanelPos(int panel, int top, int left);
int InstallPopup(int panel);
int RemovePopup(int panel);
int GetScreenSize(int* height, int* width);
// SetPanelPos with VAL_AUTO_CENTER as top or left centres the panel in that direction
// (over its parent for a child panel, on the screen for a top-level one).
enum { VAL_AUTO_CENTER = -1 };
// Turns the text control into a link that opens url in the system's browser when clicked.
int NewHyperLinkCtrl(int panel, int control, const char* url);

// Failures of the panel and control calls.
enum {
    UIE_FICHIER_ABSENT = -1,   // resource folder or panel file missing
    UIE_FICHIER_INVALIDE = -2, // malformed panel file (XML, duplicate ids)
    UIE_PANEL_ABSENT = -3,     // no panel with that id in the resource
    UIE_HANDLE_INVALIDE = -4,  // no panel with that handle
    UIE_CTRL_INVALIDE = -5,    // no control with that id in the panel
    UIE_ATTR_INVALIDE = -6,    // attribute or value not applicable to the control
    UIE_HORS_LIMITES = -7,     // index, row or column out of range
};

// ---- attributes ---------------------------------------------------------
enum {
    ATTR_DIMMED = 500,
    ATTR_VISIBLE = 530,
    ATTR_WIDTH = 533,
    ATTR_HEIGHT = 534,
    ATTR_TOP = 535,
    ATTR_LEFT = 536,
    ATTR_SCROLL_BARS = 551,
    ATTR_HSCROLL_OFFSET = 560,
    ATTR_BACKCOLOR = 570,
    ATTR_TITLEBAR_VISIBLE = 571,
    ATTR_TITLE = 573,
    ATTR_CTRL_MODE = 620,
    ATTR_LABEL_COLOR = 640,
    ATTR_LABEL_TEXT = 641,
    ATTR_LABEL_POINT_SIZE = 646,
    ATTR_LABEL_VISIBLE = 660,
    ATTR_TEXT_POINT_SIZE = 686,
    ATTR_TEXT_BGCOLOR = 690,
    ATTR_MAX_VALUE = 730,
    ATTR_MIN_VALUE = 731,
    ATTR_INCR_VALUE = 733,
    ATTR_TOTAL_LINES = 742,   // text box, read only: lines its text takes, wrapped ones counted
    ATTR_VISIBLE_LINES = 743, // text box: whole lines its height shows; set: the height for them
    ATTR_CMD_BUTTON_COLOR = 880,
    ATTR_COLUMN_LABELS_HEIGHT = 1518, // table: height of the column label row
    ATTR_FIRST_VISIBLE_ROW = 1519,
    ATTR_ENABLE_ROW_SIZING = 1523,    // table: 0 the user cannot resize rows
    ATTR_ENABLE_COLUMN_SIZING = 1524, // table: 0 the user cannot resize columns
    ATTR_ENABLE_POPUP_MENU = 1525,    // table: 0 no context menu
    ATTR_CELL_MODE = 1582,            // column: VAL_INDICATOR (default) cells not editable
    ATTR_CELL_TYPE = 1580,
    ATTR_COLUMN_WIDTH = 1592,
    ATTR_SIZE_MODE = 1621,
    ATTR_ROW_HEIGHT = 1650,
};
enum { VAL_INDICATOR = 0, VAL_HOT = 1, VAL_VALIDATE = 3 };
enum { VAL_NO_SCROLL_BARS = 0, VAL_VERT_SCROLL_BAR = 2, VAL_BOTH_SCROLL_BARS = 3 };
enum { VAL_CELL_STRING = 1, VAL_CELL_NUMERIC = 2 };
enum { VAL_USE_EXPLICIT_SIZE = 0 };

int SetPanelAttribute(int panel, int attr, int value);
int SetPanelAttribute(int panel, int attr, const char* value);
int GetPanelAttribute(int panel, int attr, int* value);
int GetPanelAttribute(int panel, int attr, char* value, std::size_t size);
template <std::size_t N> int GetPanelAttribute(int panel, int attr, char (&v)[N]) {
    return GetPanelAttribute(panel, attr, v, N);
}

int SetCtrlAttribute(int panel, int control, int attr, int value);
int SetCtrlAttribute(int panel, int control, int attr, double value);
int SetCtrlAttribute(int panel, int control, int attr, const char* value);
int GetCtrlAttribute(int panel, int control, int attr, int* value);
int GetCtrlAttribute(int panel, int control, int attr, double* value);
int GetCtrlAttribute(int panel, int control, int attr, char* value, std::size_t size);
template <std::size_t N> int GetCtrlAttribute(int panel, int control, int attr, char (&v)[N]) {
    return GetCtrlAttribute(panel, control, attr, v, N);
}

// ---- values -------------------------------------------------------------
int SetCtrlVal(int panel, int control, int value);
int SetCtrlVal(int panel, int control, double value);
int SetCtrlVal(int panel, int control, const char* value);
int GetCtrlVal(int panel, int control, int* value);
int GetCtrlVal(int panel, int control, double* value);
int GetCtrlVal(int panel, int control, char* value, std::size_t size);
template <std::size_t N> int GetCtrlVal(int panel, int control, char (&v)[N]) {
    return GetCtrlVal(panel, control, v, N);
}
int GetCtrlVal(int panel, int control, unsigned char* value);
int GetCtrlVal(int panel, int control, short* value);
int ResetTextBox(int panel, int control, const char* text);

// Rings and lists: index -1 appends; count -1 deletes to the end.
int InsertListItem(int panel, int control, int index, const char* label, int value);
int DeleteListItem(int panel, int control, int index, int count);
int GetNumListItems(int panel, int control, int* count);
int GetCtrlIndex(int panel, int control, int* index);
int SetCtrlIndex(int panel, int control, int index);

// ---- tables -------------------------------------------------------------
struct Point {
    int x; // column, from 1
    int y; // row, from 1
};
struct Rect {
    int top;
    int left;
    int height; // -1: to the last row
    int width;  // -1: to the last column
};
Point MakePoint(int x, int y);
Rect MakeRect(int top, int left, int height, int width);
enum { VAL_TO_EDGE = -1 };

int InsertTableRows(int panel, int control, int index, int count, int cellType);
int DeleteTableRows(int panel, int control, int index, int count);
int GetNumTableRows(int panel, int control, int* rows);
int GetNumTableColumns(int panel, int control, int* columns);
int SetTableCellVal(int panel, int control, Point cell, const char* value);
int SetTableCellVal(int panel, int control, Point cell, int value);
int SetTableCellVal(int panel, int control, Point cell, double value);
int GetTableCellVal(int panel, int control, Point cell, char* value, std::size_t size);
template <std::size_t N> int GetTableCellVal(int panel, int control, Point cell, char (&v)[N]) {
    return GetTableCellVal(panel, control, cell, v, N);
}
int GetTableCellVal(int panel, int control, Point cell, int* value);
int GetTableCellVal(int panel, int control, Point cell, double* value);
int GetActiveTableCell(int panel, int control, Point* cell);
int SetActiveTableCell(int panel, int control, Point cell);
// Sorts the rows of the range by the column keyColumn; descending 0 or 1.
enum { VAL_ROW_MAJOR = 0, VAL_COLUMN_MAJOR = 1 };
int SortTableCells(int panel, int control, Rect range, int direction, int keyColumn, int descending,
                   void* compareFn, void* compareData);
int SetTableSelection(int panel, int control, Rect range);
int SetTableColumnAttribute(int panel, int control, int column, int attr, int value);
int SetTableColumnAttribute(int panel, int control, int column, int attr, const char* value);
int SetTableRowAttribute(int panel, int control, int row, int attr, int value);
int SetTableCellAttribute(int panel, int control, Point cell, int attr, int value);
int GetTableCellAttribute(int panel, int control, Point cell, int attr, int* value);
int SetTableCellRangeAttribute(int panel, int control, Rect range, int attr, int value);

// ---- table columns read back (PlatUiTableColonnes.cpp) ---------------------
// Label colour (ATTR_LABEL_COLOR), label size (ATTR_LABEL_POINT_SIZE), width
// (ATTR_COLUMN_WIDTH), cell type and cell mode of a column from 1.
int GetTableColumnAttribute(int panel, int control, int column, int attr, int* value);
// Label text (ATTR_LABEL_TEXT) of a column, cut to size bytes with its terminator.
int GetTableColumnAttribute(int panel, int control, int column, int attr, char* value,
                            std::size_t size);
template <std::size_t N>
int GetTableColumnAttribute(int panel, int control, int column, int attr, char (&v)[N]) {
    return GetTableColumnAttribute(panel, control, column, attr, v, N);
}

// ---- mouse and cursor ---------------------------------------------------
enum { VAL_DEFAULT_CURSOR = -1, VAL_POINTING_FINGER_CURSOR = 14 };
int GetRelativeMouseState(int panel, int control, int* x, int* y, int* leftDown, int* rightDown,
                          int* keys);
// 1 when the mouse is over the panel itself: over its window, and not over another
// window nor over a child panel shown on top of it; 0 otherwise.
int PlatSourisSurPanel(int panel);
int SetMouseCursor(int cursor);
int GetMouseCursor(int* cursor);
int SetWaitCursor(int on);

// ---- popups -------------------------------------------------------------
enum { VAL_SAVE_BUTTON = 1, VAL_LOAD_BUTTON = 3 };
enum { VAL_NO_FILE_SELECTED = 0, VAL_EXISTING_FILE_SELECTED = 1, VAL_NEW_FILE_SELECTED = 2 };
// A file was chosen whose path does not fit 260 bytes: path holds its start only, and
// no file is to be read or written.
enum { PLAT_CHEMIN_TROP_LONG = -1 };
// path receives at most 260 bytes with its terminator, in the system's encoding (see
// PlatUtil.h).
int FileSelectPopup(const char* defaultDir, const char* fileSpec, const char* typeList,
                    const char* title, int buttonLabel, int restrictDir, int restrictExt,
                    int allowCancel, int allowMakeDir, char path[260]);
int MessagePopup(const char* title, const char* text);

// ---- printing -----------------------------------------------------------
int SetPrintAttributeEx(int attr, int value);
int PrintPanel(int panel, const char* fileName, int scaling, int region, int confirm);
