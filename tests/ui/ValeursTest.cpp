// Values and attributes read back by control kind; Windows-1252 texts.
#include "UiEssai.h"

#include <QAbstractButton>
#include <QLabel>

#include <cmath>
#include <cstring>

namespace {

// One integer case: the value written with SetCtrlVal and the value expected back, which differs
// where the control clamps or normalises it.
struct ValEntiere {
    const char* Nom;
    int Id;
    int Ecrit;
    int Lu;
};

// The expected reads imply the ranges of the test resource: E_NUM gives 80 as 50 and -5 as 0,
// E_SLIDE gives 400 as 100, and a check box reads any non-zero value as 1.
TEST_F(PanelEssai, IntegerValuesRoundTripByKind) {
    const ValEntiere cas[] = {
        {"numeric", E_NUM, 17, 17},
        {"numeric above range", E_NUM, 80, 50},
        {"numeric below range", E_NUM, -5, 0},
        {"numeric with decimals", E_NUMD, 3, 3},
        {"ring by value", E_RING, 30, 30},
        {"check box on", E_CASE, 1, 1},
        {"check box any non-zero", E_CASE, 5, 1},
        {"check box off", E_CASE, 0, 0},
        {"switch on", E_SWITCH, 1, 1},
        {"LED on", E_LED, 1, 1},
        {"LED off", E_LED, 0, 0},
        {"toggle", E_BASCULE, 1, 1},
        {"slide", E_SLIDE, 40, 40},
        {"slide above range", E_SLIDE, 400, 100},
        {"picture ring", E_ANNEAU_IM, 2, 2},
        {"text message", E_MSG, 42, 42},
    };
    // SCOPED_TRACE names the failing row. v starts at -999 so that a read which writes nothing
    // cannot pass by chance.
    for (const ValEntiere& c : cas) {
        SCOPED_TRACE(c.Nom);
        ASSERT_EQ(SetCtrlVal(P, c.Id, c.Ecrit), 0);
        int v = -999;
        ASSERT_EQ(GetCtrlVal(P, c.Id, &v), 0);
        EXPECT_EQ(v, c.Lu);
    }
}

// A ring's value is the value of its selected item, not its position: writing 20 selects index 1,
// whose text is "Deux".
TEST_F(PanelEssai, RingValueIsTheSelectedItemsValue) {
    int v = 0, i = -1, n = 0;
    SetCtrlVal(P, E_RING, 20);
    GetCtrlIndex(P, E_RING, &i);
    EXPECT_EQ(i, 1);
    char t[16];
    GetCtrlVal(P, E_RING, t);
    EXPECT_STREQ(t, "Deux");
    // A value no item has is refused and leaves the selection.
    EXPECT_LT(SetCtrlVal(P, E_RING, 25), 0);
    GetCtrlVal(P, E_RING, &v);
    EXPECT_EQ(v, 20);
    // Items added and removed; -1 appends, count -1 deletes to the end.
    ASSERT_EQ(InsertListItem(P, E_RING, -1, "Quatre", 40), 0);
    ASSERT_EQ(InsertListItem(P, E_RING, 0, "Z\xE9ro", 0), 0);
    GetNumListItems(P, E_RING, &n);
    EXPECT_EQ(n, 5);
    SetCtrlIndex(P, E_RING, 4);
    GetCtrlVal(P, E_RING, &v);
    EXPECT_EQ(v, 40);
    SetCtrlIndex(P, E_RING, 0);
    GetCtrlVal(P, E_RING, t);
    EXPECT_STREQ(t, "Z\xE9ro");
    ASSERT_EQ(DeleteListItem(P, E_RING, 2, -1), 0);
    GetNumListItems(P, E_RING, &n);
    EXPECT_EQ(n, 2);
    ASSERT_EQ(DeleteListItem(P, E_RING, 0, -1), 0);
    GetNumListItems(P, E_RING, &n);
    EXPECT_EQ(n, 0);
    // An empty ring still reads successfully as 0, but selecting index 0 fails.
    EXPECT_EQ(GetCtrlVal(P, E_RING, &v), 0);
    EXPECT_EQ(v, 0);
    EXPECT_LT(SetCtrlIndex(P, E_RING, 0), 0);
}

// 3.14159 reads 3.14 because the control keeps its precision, and 99 reads 10 because of its
// load-time maximum. Lowering the maximum to 5.5 clamps the current 10 at once, with no new
// SetCtrlVal.
TEST_F(PanelEssai, NumericWithDecimalsKeepsItsRangeAndPrecision) {
    double d = 0;
    SetCtrlVal(P, E_NUMD, 3.14159);
    GetCtrlVal(P, E_NUMD, &d);
    EXPECT_DOUBLE_EQ(d, 3.14);
    SetCtrlVal(P, E_NUMD, 99.0);
    GetCtrlVal(P, E_NUMD, &d);
    EXPECT_DOUBLE_EQ(d, 10.0);
    // The range set at run time clamps the value.
    ASSERT_EQ(SetCtrlAttribute(P, E_NUMD, ATTR_MAX_VALUE, 5.5), 0);
    GetCtrlVal(P, E_NUMD, &d);
    EXPECT_DOUBLE_EQ(d, 5.5);
    double m = 0;
    GetCtrlAttribute(P, E_NUMD, ATTR_MAX_VALUE, &m);
    EXPECT_DOUBLE_EQ(m, 5.5);
    // Raising E_NUM's minimum to 10 pulls its value up to 10.
    ASSERT_EQ(SetCtrlAttribute(P, E_NUM, ATTR_MIN_VALUE, 10), 0);
    ASSERT_EQ(SetCtrlAttribute(P, E_NUM, ATTR_INCR_VALUE, 5), 0);
    int v = 0;
    GetCtrlVal(P, E_NUM, &v);
    EXPECT_EQ(v, 10);
    GetCtrlAttribute(P, E_NUM, ATTR_INCR_VALUE, &v);
    EXPECT_EQ(v, 5);
    // Narrow reads.
    unsigned char uc = 0;
    short s = 0;
    // The same value of 42 must come back whole through unsigned char and short destinations.
    SetCtrlVal(P, E_NUM, 42);
    GetCtrlVal(P, E_NUM, &uc);
    GetCtrlVal(P, E_NUM, &s);
    EXPECT_EQ(uc, 42);
    EXPECT_EQ(s, 42);
}

// A text case that must come back byte for byte, in Windows-1252.
struct ValTexte {
    const char* Nom;
    int Id;
    const char* Texte;
};

TEST_F(PanelEssai, TextsRoundTripIn1252) {
    // The empty case comes last, so E_MSG is empty when the widget is checked below.
    const ValTexte cas[] = {
        {"text message", E_MSG, "N\xB0 12 \x80 \xE9t\xE9"},
        {"string", E_CHAINE, "\xA7 Dupont \x96 Ren\xE9"},
        {"text box, several lines", E_BOX, "ligne 1\nligne 2 \xE0"},
        {"seven-segment text", E_SEGMENTS, "88"},
        {"empty", E_MSG, ""},
    };
    for (const ValTexte& c : cas) {
        SCOPED_TRACE(c.Nom);
        ASSERT_EQ(SetCtrlVal(P, c.Id, c.Texte), 0);
        char t[128];
        ASSERT_EQ(GetCtrlVal(P, c.Id, t), 0);
        EXPECT_STREQ(t, c.Texte);
    }
    // The byte 0x80 must reach the QLabel as U+20AC, which shows the text is converted as
    // Windows-1252 and not as Latin-1.
    EXPECT_EQ(qobject_cast<QLabel*>(Ctrl(E_MSG))->text(), QString());
    SetCtrlVal(P, E_MSG, "\x80");
    EXPECT_EQ(qobject_cast<QLabel*>(Ctrl(E_MSG))->text(), QString(QChar(0x20AC)));
    // The text box is replaced, by SetCtrlVal as by ResetTextBox.
    SetCtrlVal(P, E_BOX, "a");
    ResetTextBox(P, E_BOX, "b");
    char t[8];
    GetCtrlVal(P, E_BOX, t);
    EXPECT_STREQ(t, "b");
}

TEST_F(PanelEssai, TextReadsStayInsideTheBuffer) {
    SetCtrlVal(P, E_CHAINE, "0123456789ABCDEF");
    // Four guard bytes beyond the 8 given to GetCtrlVal. The 16-character text comes back as 7
    // characters and a terminator, and t[8] still holds 'X', so nothing was written past the
    // limit.
    char t[8 + 4];
    std::memset(t, 'X', sizeof t);
    ASSERT_EQ(GetCtrlVal(P, E_CHAINE, t, 8), 0);
    EXPECT_STREQ(t, "0123456");
    EXPECT_EQ(t[8], 'X');
    SetCtrlAttribute(P, E_CHAINE, ATTR_LABEL_TEXT, "Un libell\xE9 tr\xE8s long");
    std::memset(t, 'X', sizeof t);
    // Label reads obey the same limit as value reads.
    ASSERT_EQ(GetCtrlAttribute(P, E_CHAINE, ATTR_LABEL_TEXT, t, 8), 0);
    EXPECT_STREQ(t, "Un libe");
    EXPECT_EQ(t[8], 'X');
}

// An attribute case; the panel test puts 0 in Id and does not use it.
struct AttrEntier {
    const char* Nom;
    int Id;
    int Attr;
    int Valeur;
};

TEST_F(PanelEssai, ControlAttributesRoundTrip) {
    const AttrEntier cas[] = {
        {"dimmed", E_OK, ATTR_DIMMED, 1},
        {"undimmed", E_OK, ATTR_DIMMED, 0},
        {"hidden", E_NUM, ATTR_VISIBLE, 0},
        {"shown", E_NUM, ATTR_VISIBLE, 1},
        {"width", E_OK, ATTR_WIDTH, 120},
        {"height", E_OK, ATTR_HEIGHT, 40},
        {"top", E_MSG, ATTR_TOP, 77},
        {"left", E_MSG, ATTR_LEFT, 33},
        {"indicator", E_CHAINE, ATTR_CTRL_MODE, VAL_INDICATOR},
        {"hot", E_CHAINE, ATTR_CTRL_MODE, VAL_HOT},
        {"label colour", E_OK, ATTR_LABEL_COLOR, 0xFF0000},
        {"label hidden", E_CHAINE, ATTR_LABEL_VISIBLE, 0},
        {"label shown", E_CHAINE, ATTR_LABEL_VISIBLE, 1},
        {"button colour", E_OK, ATTR_CMD_BUTTON_COLOR, 0x0000C0},
        {"maximum", E_SLIDE, ATTR_MAX_VALUE, 60},
        {"minimum", E_SLIDE, ATTR_MIN_VALUE, 5},
        {"text size", E_MSG, ATTR_TEXT_POINT_SIZE, 14},
    };
    for (const AttrEntier& c : cas) {
        SCOPED_TRACE(c.Nom);
        ASSERT_EQ(SetCtrlAttribute(P, c.Id, c.Attr, c.Valeur), 0);
        int v = -999;
        ASSERT_EQ(GetCtrlAttribute(P, c.Id, c.Attr, &v), 0);
        EXPECT_EQ(v, c.Valeur);
    }
    // Errors are negative: an unknown control, an unknown panel handle, an unknown attribute.
    EXPECT_LT(SetCtrlAttribute(P, 99, ATTR_DIMMED, 1), 0);
    EXPECT_LT(SetCtrlAttribute(424242, E_OK, ATTR_DIMMED, 1), 0);
    EXPECT_LT(SetCtrlAttribute(P, E_OK, 12345, 1), 0);
}

TEST_F(PanelEssai, ButtonLabelIsItsTextOtherLabelsAreBesideTheControl) {
    // A button's label is its own text: hiding the label empties that text, and showing it again
    // brings back the same text.
    auto* b = qobject_cast<QAbstractButton*>(Ctrl(E_OK));
    SetCtrlAttribute(P, E_OK, ATTR_LABEL_TEXT, "Valider");
    EXPECT_EQ(b->text(), "Valider");
    SetCtrlAttribute(P, E_OK, ATTR_LABEL_VISIBLE, 0);
    EXPECT_TRUE(b->text().isEmpty());
    SetCtrlAttribute(P, E_OK, ATTR_LABEL_VISIBLE, 1);
    EXPECT_EQ(b->text(), "Valider");
    char t[32];
    GetCtrlAttribute(P, E_OK, ATTR_LABEL_TEXT, t);
    EXPECT_STREQ(t, "Valider");

    // The string's label sits on its left, the picture button's below it, hidden at load.
    QLabel* l = PlatUiTestLabel(P, E_CHAINE);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->text(), "Nom :");
    EXPECT_LE(l->geometry().right(), Ctrl(E_CHAINE)->geometry().left());
    QLabel* li = PlatUiTestLabel(P, E_IMAGE_BP);
    ASSERT_NE(li, nullptr);
    EXPECT_FALSE(li->isVisible());
    EXPECT_GE(li->geometry().top(), Ctrl(E_IMAGE_BP)->geometry().bottom());
    SetCtrlAttribute(P, E_IMAGE_BP, ATTR_LABEL_VISIBLE, 1);
    EXPECT_TRUE(li->isVisible());
    // Hiding the control hides its label too.
    SetCtrlAttribute(P, E_IMAGE_BP, ATTR_VISIBLE, 0);
    EXPECT_FALSE(li->isVisible());
    // A label set on a control without one makes one.
    EXPECT_EQ(PlatUiTestLabel(P, E_SLIDE), nullptr);
    SetCtrlAttribute(P, E_SLIDE, ATTR_LABEL_TEXT, "Niveau \xB0");
    ASSERT_NE(PlatUiTestLabel(P, E_SLIDE), nullptr);
    EXPECT_EQ(PlatUiTestLabel(P, E_SLIDE)->text(), QString::fromUtf8("Niveau \xC2\xB0"));
}

TEST_F(PanelEssai, PanelAttributesRoundTrip) {
    const AttrEntier cas[] = {
        {"dimmed", 0, ATTR_DIMMED, 1},
        {"undimmed", 0, ATTR_DIMMED, 0},
        {"height", 0, ATTR_HEIGHT, 280},
        {"width", 0, ATTR_WIDTH, 450},
        {"background", 0, ATTR_BACKCOLOR, 0xE8E8E8},
    };
    for (const AttrEntier& c : cas) {
        SCOPED_TRACE(c.Nom);
        ASSERT_EQ(SetPanelAttribute(P, c.Attr, c.Valeur), 0);
        int v = -999;
        ASSERT_EQ(GetPanelAttribute(P, c.Attr, &v), 0);
        EXPECT_EQ(v, c.Valeur);
    }
    // The title reads back in Windows-1252 bytes, while the window title holds the converted
    // Unicode text.
    ASSERT_EQ(SetPanelAttribute(P, ATTR_TITLE, "R\xE9glages \x80"), 0);
    char t[64];
    GetPanelAttribute(P, ATTR_TITLE, t);
    EXPECT_STREQ(t, "R\xE9glages \x80");
    EXPECT_EQ(PlatUiTestPanel(P)->windowTitle(), QString::fromUtf8("R\xC3\xA9glages \xE2\x82\xAC"));
    int v = 0;
    // HidePanel shows up as ATTR_VISIBLE reading 0.
    HidePanel(P);
    GetPanelAttribute(P, ATTR_VISIBLE, &v);
    EXPECT_EQ(v, 0);
}

} // namespace

namespace {

// One label case: Label is both written and expected back unchanged, while Montre is the Latin-1
// text expected on the widget.
struct Marque {
    const char* Nom;
    int Id;
    const char* Label;  // as the program sets it
    const char* Montre; // the text the Qt widget is given
};

// "__" marks a shortcut letter: a button shows it as a mnemonic, a plain label drops
// it, and the program always reads back the label exactly as it set it.
TEST_F(PanelEssai, ShortcutMarkIsShownAsAMnemonicAndReadBackAsSet) {
    // On a button, each literal "&" is doubled so Qt shows it as written, and "__" becomes "&";
    // the string's label is a separate QLabel, so its mark is dropped.
    const Marque cas[] = {
        {"button", E_OK, "__OK", "&OK"},
        {"button with an ampersand", E_OK, "Save && __Quit", "Save &&&& &Quit"},
        {"button without mark", E_OK, "Valider", "Valider"},
        {"check box", E_CASE, "__Son", "&Son"},
        {"label of a string", E_CHAINE, "__Nom :", "Nom :"},
    };
    for (const Marque& c : cas) {
        SCOPED_TRACE(c.Nom);
        ASSERT_EQ(SetCtrlAttribute(P, c.Id, ATTR_LABEL_TEXT, c.Label), 0);
        char lu[64];
        ASSERT_EQ(GetCtrlAttribute(P, c.Id, ATTR_LABEL_TEXT, lu), 0);
        EXPECT_STREQ(lu, c.Label);
        // A control that is not a button is looked up through the QLabels beside it, picking the
        // one whose text starts with "Nom".
        QString montre;
        if (auto* b = qobject_cast<QAbstractButton*>(Ctrl(c.Id)))
            montre = b->text();
        else
            for (QLabel* l : Ctrl(c.Id)->parentWidget()->findChildren<QLabel*>())
                if (l->text().startsWith("Nom")) montre = l->text();
        EXPECT_EQ(montre, QString::fromLatin1(c.Montre));
    }
}

} // namespace
