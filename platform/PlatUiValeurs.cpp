// Control values, list items and the attributes of panels and controls.
#include "PlatTexte.h"
#include "PlatUiInterne.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Looks a control up; on failure *Err holds the code to return.
PlatCtrl* Trouver(int panel, int control, int* Err) {
    // A missing panel gives an invalid handle. A missing control on an existing panel gives an
    // invalid control.
    PlatCtrl* C = PlatUiCtrl(panel, control);
    if (!C) *Err = PlatUiPanel(panel) ? UIE_CTRL_INVALIDE : UIE_HANDLE_INVALIDE;
    return C;
}

// The macro declares err_ and C in the caller's scope, so it can appear only once in each scope.
// It returns the error code from the caller.
#define CTRL_OU_ERREUR(C, panel, control)                                                          \
    int err_ = 0;                                                                                  \
    PlatCtrl* C = Trouver(panel, control, &err_);                                                  \
    if (!C) return err_;

// Spin boxes return their displayed text. Buttons that PlatUiEstBouton accepts return the stored
// TexteLabel rather than the widget's text. Widgets of other kinds give an empty string.
QString TexteDe(const PlatCtrl& C) {
    QWidget* w = C.W;
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return t->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
    if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->currentText();
    if (auto* d = qobject_cast<QDoubleSpinBox*>(w)) return d->text();
    if (auto* s = qobject_cast<QSpinBox*>(w)) return s->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return PlatUiEstBouton(C) ? C.TexteLabel : b->text();
    return {};
}

bool MettreTexte(PlatCtrl& C, const QString& t) {
    QWidget* w = C.W;
    // Signals stay blocked until return, so a value set by the program emits none of the widget's
    // change signals.
    QSignalBlocker bloque(w);
    if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(t);
        return true;
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(t);
        // The text just set is not counted as a user edit.
        e->setModified(false);
        // A text longer than the box shows from its start, not scrolled to its end.
        e->setCursorPosition(0);
        return true;
    }
    if (auto* x = qobject_cast<QPlainTextEdit*>(w)) {
        x->setPlainText(t);
        return true;
    }
    if (auto* x = qobject_cast<QTextEdit*>(w)) {
        x->setPlainText(t);
        return true;
    }
    if (auto* cb = qobject_cast<QComboBox*>(w)) {
        // findText by default needs an exact, case-sensitive match. Without one, false is returned
        // and the current item stays.
        int i = cb->findText(t);
        if (i < 0) return false;
        cb->setCurrentIndex(i);
        return true;
    }
    return false;
}

// Combo boxes search their items' data; other controls search Valeurs. -1 means the value is
// absent.
int IndexDeValeur(const PlatCtrl& C, int v) {
    if (auto* cb = qobject_cast<QComboBox*>(C.W)) return cb->findData(v);
    for (std::size_t i = 0; i < C.Valeurs.size(); ++i)
        if (C.Valeurs[i] == v) return static_cast<int>(i);
    return -1;
}

bool EstTexte(const PlatCtrl& C) {
    return qobject_cast<QLabel*>(C.W) || qobject_cast<QLineEdit*>(C.W) ||
           qobject_cast<QPlainTextEdit*>(C.W) || qobject_cast<QTextEdit*>(C.W);
}

QString Nombre(double v) {
    // %.15g keeps 15 significant digits and drops trailing zeros: 3.0 gives "3", 0.1 gives "0.1",
    // and 1e20 gives "1e+20".
    char b[64];
    std::snprintf(b, sizeof b, "%.15g", v);
    return QString::fromLatin1(b);
}

int MettreNombre(PlatCtrl& C, double v, bool entier) {
    QWidget* w = C.W;
    QSignalBlocker bloque(w);
    switch (C.Genre) {
    case PlatGenre::Anneau:
    case PlatGenre::AnneauImages: {
        // A ring selects the item whose value equals v rounded: 2.6 selects the item of value 3.
        // Without such an item the current one stays and an error is returned.
        int i = IndexDeValeur(C, static_cast<int>(std::lround(v)));
        if (i < 0) return UIE_ATTR_INVALIDE;
        if (auto* cb = qobject_cast<QComboBox*>(w))
            cb->setCurrentIndex(i);
        else {
            C.Index = i;
            PlatUiAfficherImageAnneau(C);
        }
        return 0;
    }
    case PlatGenre::Led:
        if (auto* l = dynamic_cast<PlatLed*>(w)) {
            // Any nonzero value lights the LED.
            l->Allumee = v != 0;
            l->update();
        }
        return 0;
    default:
        break;
    }
    if (auto* d = qobject_cast<QDoubleSpinBox*>(w)) {
        d->setValue(v); // clamped to the range
        return 0;
    }
    if (auto* s = qobject_cast<QSpinBox*>(w)) {
        // v is clamped to the int range before rounding so the conversion cannot overflow: 1e12
        // becomes 2147483647, and the spin box then clamps it to its own maximum.
        s->setValue(static_cast<int>(std::lround(std::clamp(v, -2147483648.0, 2147483647.0))));
        return 0;
    }
    if (auto* s = qobject_cast<QSlider*>(w)) {
        s->setValue(static_cast<int>(std::lround(v)));
        return 0;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        // Only a checkable button holds a value; any nonzero value checks it.
        if (!b->isCheckable()) return UIE_ATTR_INVALIDE;
        b->setChecked(v != 0);
        return 0;
    }
    if (EstTexte(C)) {
        // Integer calls write plain digits, so 42 gives "42". Double calls go through Nombre, so
        // 2.5 gives "2.5".
        MettreTexte(C, entier ? QString::number(static_cast<long long>(v)) : Nombre(v));
        return 0;
    }
    return UIE_ATTR_INVALIDE;
}

int LireNombre(const PlatCtrl& C, double* v) {
    QWidget* w = C.W;
    switch (C.Genre) {
    case PlatGenre::Anneau:
        if (auto* cb = qobject_cast<QComboBox*>(w)) {
            *v = cb->currentIndex() >= 0 ? cb->currentData().toInt() : 0;
            return 0;
        }
        break;
    case PlatGenre::AnneauImages:
        *v = C.Index >= 0 && C.Index < static_cast<int>(C.Valeurs.size()) ? C.Valeurs[C.Index] : 0;
        return 0;
    case PlatGenre::Led:
        if (auto* l = dynamic_cast<PlatLed*>(w)) {
            *v = l->Allumee ? 1 : 0;
            return 0;
        }
        break;
    default:
        break;
    }
    if (auto* d = qobject_cast<QDoubleSpinBox*>(w)) {
        *v = d->value();
        return 0;
    }
    if (auto* s = qobject_cast<QSpinBox*>(w)) {
        *v = s->value();
        return 0;
    }
    if (auto* s = qobject_cast<QSlider*>(w)) {
        *v = s->value();
        return 0;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        *v = b->isChecked() ? 1 : 0;
        return 0;
    }
    if (EstTexte(C)) {
        QByteArray t = PlatVers1252(TexteDe(C));
        *v = std::strtod(t.constData(), nullptr);
        return 0;
    }
    return UIE_ATTR_INVALIDE;
}

} // namespace

// ---- values -------------------------------------------------------------

int SetCtrlVal(int panel, int control, int value) {
    CTRL_OU_ERREUR(C, panel, control);
    return MettreNombre(*C, value, true);
}

int SetCtrlVal(int panel, int control, double value) {
    CTRL_OU_ERREUR(C, panel, control);
    return MettreNombre(*C, value, false);
}

int SetCtrlVal(int panel, int control, const char* value) {
    CTRL_OU_ERREUR(C, panel, control);
    // A null text is taken as empty. A ring takes only an exact label. Other controls try the text
    // first, and a numeric control that is not a text widget then parses the text as a number.
    QString t = PlatDe1252(value ? value : "");
    if (C->Genre == PlatGenre::Anneau) return MettreTexte(*C, t) ? 0 : UIE_ATTR_INVALIDE;
    if (MettreTexte(*C, t)) return 0;
    if (C->Genre == PlatGenre::Numerique) {
        QByteArray b = PlatVers1252(t);
        return MettreNombre(*C, std::strtod(b.constData(), nullptr), false);
    }
    return UIE_ATTR_INVALIDE;
}

int GetCtrlVal(int panel, int control, int* value) {
    CTRL_OU_ERREUR(C, panel, control);
    double v = 0;
    int r = LireNombre(*C, &v);
    if (r == 0 && value)
        *value = static_cast<int>(std::lround(std::clamp(v, -2147483648.0, 2147483647.0)));
    return r;
}

int GetCtrlVal(int panel, int control, double* value) {
    CTRL_OU_ERREUR(C, panel, control);
    double v = 0;
    int r = LireNombre(*C, &v);
    if (r == 0 && value) *value = v;
    return r;
}

int GetCtrlVal(int panel, int control, char* value, std::size_t size) {
    CTRL_OU_ERREUR(C, panel, control);
    if (!value || size == 0) return UIE_ATTR_INVALIDE;
    QString t;
    // Text, ring and numeric controls return their shown text. Other controls format their value
    // through Nombre, so a checked button gives "1".
    if (EstTexte(*C) || C->Genre == PlatGenre::Anneau || C->Genre == PlatGenre::Numerique) {
        t = TexteDe(*C);
    } else {
        double v = 0;
        int r = LireNombre(*C, &v);
        if (r) return r;
        t = Nombre(v);
    }
    PlatCopier1252(t, value, size);
    return 0;
}

int GetCtrlVal(int panel, int control, unsigned char* value) {
    int v = 0;
    int r = GetCtrlVal(panel, control, &v);
    // The value is narrowed from int: 300 becomes 44 in an unsigned char.
    if (r == 0 && value) *value = static_cast<unsigned char>(v);
    return r;
}

int GetCtrlVal(int panel, int control, short* value) {
    int v = 0;
    int r = GetCtrlVal(panel, control, &v);
    if (r == 0 && value) *value = static_cast<short>(v);
    return r;
}

int ResetTextBox(int panel, int control, const char* text) {
    CTRL_OU_ERREUR(C, panel, control);
    // This follows the same rules as setting text, so a ring needs an exact label.
    return MettreTexte(*C, PlatDe1252(text ? text : "")) ? 0 : UIE_ATTR_INVALIDE;
}

// ---- list items -----------------------------------------------------------

int InsertListItem(int panel, int control, int index, const char* label, int value) {
    CTRL_OU_ERREUR(C, panel, control);
    if (auto* cb = qobject_cast<QComboBox*>(C->W)) {
        QSignalBlocker bloque(cb);
        // An index outside 0 to count, such as -1, appends the item.
        if (index < 0 || index > cb->count()) index = cb->count();
        cb->insertItem(index, PlatDe1252(label ? label : ""), value);
        return 0;
    }
    if (C->Genre == PlatGenre::AnneauImages) {
        int n = static_cast<int>(C->Images.size());
        if (index < 0 || index > n) index = n;
        PlatPanel* P = PlatUiPanel(panel);
        // The label of a picture ring's item names its picture file.
        QString nom = PlatDe1252(label ? label : "");
        QPixmap px(nom);
        if (px.isNull() && P) px = QPixmap(P->Dossier + "/" + nom);
        C->Images.insert(C->Images.begin() + index, px);
        C->Valeurs.insert(C->Valeurs.begin() + index, value);
        PlatUiAfficherImageAnneau(*C);
        return 0;
    }
    return UIE_ATTR_INVALIDE;
}

int DeleteListItem(int panel, int control, int index, int count) {
    CTRL_OU_ERREUR(C, panel, control);
    if (auto* cb = qobject_cast<QComboBox*>(C->W)) {
        QSignalBlocker bloque(cb);
        int n = cb->count();
        // Index 0 on an empty list succeeds and does nothing. A negative count deletes to the end.
        // Items go from the last one down, so the remaining indices stay valid: with 5 items,
        // index 1 and count 2 remove item 2 and then item 1.
        if (index < 0 || index >= n) return index == 0 && n == 0 ? 0 : UIE_HORS_LIMITES;
        int fin = count < 0 ? n : std::min(n, index + count);
        for (int i = fin - 1; i >= index; --i)
            cb->removeItem(i);
        return 0;
    }
    if (C->Genre == PlatGenre::AnneauImages) {
        int n = static_cast<int>(C->Images.size());
        if (index < 0 || index >= n) return index == 0 && n == 0 ? 0 : UIE_HORS_LIMITES;
        int fin = count < 0 ? n : std::min(n, index + count);
        C->Images.erase(C->Images.begin() + index, C->Images.begin() + fin);
        C->Valeurs.erase(C->Valeurs.begin() + index, C->Valeurs.begin() + fin);
        // A current index left past the end goes back to the first item.
        if (C->Index >= static_cast<int>(C->Images.size())) C->Index = 0;
        PlatUiAfficherImageAnneau(*C);
        return 0;
    }
    return UIE_ATTR_INVALIDE;
}

int GetNumListItems(int panel, int control, int* count) {
    CTRL_OU_ERREUR(C, panel, control);
    int n = 0;
    if (auto* cb = qobject_cast<QComboBox*>(C->W))
        n = cb->count();
    else if (C->Genre == PlatGenre::AnneauImages)
        n = static_cast<int>(C->Images.size());
    else
        return UIE_ATTR_INVALIDE;
    if (count) *count = n;
    return 0;
}

int GetCtrlIndex(int panel, int control, int* index) {
    CTRL_OU_ERREUR(C, panel, control);
    int i = 0;
    if (auto* cb = qobject_cast<QComboBox*>(C->W))
        i = cb->currentIndex();
    else if (C->Genre == PlatGenre::AnneauImages)
        i = C->Images.empty() ? -1 : C->Index;
    else
        return UIE_ATTR_INVALIDE;
    if (index) *index = i;
    return 0;
}

int SetCtrlIndex(int panel, int control, int index) {
    CTRL_OU_ERREUR(C, panel, control);
    if (auto* cb = qobject_cast<QComboBox*>(C->W)) {
        // An index out of range leaves the current item as it was.
        if (index < 0 || index >= cb->count()) return UIE_HORS_LIMITES;
        QSignalBlocker bloque(cb);
        cb->setCurrentIndex(index);
        return 0;
    }
    if (C->Genre == PlatGenre::AnneauImages) {
        if (index < 0 || index >= static_cast<int>(C->Images.size())) return UIE_HORS_LIMITES;
        C->Index = index;
        PlatUiAfficherImageAnneau(*C);
        return 0;
    }
    return UIE_ATTR_INVALIDE;
}

// ---- control attributes -------------------------------------------------------

namespace {

int MettreLimite(PlatCtrl& C, int attr, double v) {
    QWidget* w = C.W;
    QSignalBlocker bloque(w);
    if (auto* d = qobject_cast<QDoubleSpinBox*>(w)) {
        if (attr == ATTR_MAX_VALUE) d->setMaximum(v);
        if (attr == ATTR_MIN_VALUE) d->setMinimum(v);
        if (attr == ATTR_INCR_VALUE) d->setSingleStep(v);
        return 0;
    }
    // Integer controls take the limit rounded: 2.5 sets 3. Only a double spin box keeps fractions.
    int i = static_cast<int>(std::lround(v));
    if (auto* s = qobject_cast<QSpinBox*>(w)) {
        if (attr == ATTR_MAX_VALUE) s->setMaximum(i);
        if (attr == ATTR_MIN_VALUE) s->setMinimum(i);
        if (attr == ATTR_INCR_VALUE) s->setSingleStep(i);
        return 0;
    }
    if (auto* s = qobject_cast<QSlider*>(w)) {
        if (attr == ATTR_MAX_VALUE) s->setMaximum(i);
        if (attr == ATTR_MIN_VALUE) s->setMinimum(i);
        if (attr == ATTR_INCR_VALUE) s->setSingleStep(i);
        return 0;
    }
    return UIE_ATTR_INVALIDE;
}

int LireLimite(const PlatCtrl& C, int attr, double* v) {
    QWidget* w = C.W;
    if (auto* d = qobject_cast<QDoubleSpinBox*>(w)) {
        *v = attr == ATTR_MAX_VALUE   ? d->maximum()
             : attr == ATTR_MIN_VALUE ? d->minimum()
                                      : d->singleStep();
        return 0;
    }
    if (auto* s = qobject_cast<QSpinBox*>(w)) {
        *v = attr == ATTR_MAX_VALUE   ? s->maximum()
             : attr == ATTR_MIN_VALUE ? s->minimum()
                                      : s->singleStep();
        return 0;
    }
    if (auto* s = qobject_cast<QSlider*>(w)) {
        *v = attr == ATTR_MAX_VALUE   ? s->maximum()
             : attr == ATTR_MIN_VALUE ? s->minimum()
                                      : s->singleStep();
        return 0;
    }
    return UIE_ATTR_INVALIDE;
}

// A text box wraps its text at the width of its inside, less the document's margins, at a
// word boundary or, for a word longer than a line (a path), anywhere. These read the lines
// the text takes there, one line's height and the height around the lines.
int LargeurLignes(const QPlainTextEdit* t) {
    const qreal Marge = t->document()->documentMargin();
    // A pixel less, for the cursor at a line's end.
    return std::max(1, static_cast<int>(t->contentsRect().width() - 2 * Marge) - 1);
}
qreal HauteurLigne(const QPlainTextEdit* t) {
    // The height is fractional, in pixels, from the box's own font.
    return QFontMetricsF(t->font()).height();
}
// The box scrolls as soon as its lines reach a pixel short of its inside less the
// margins: two pixels more keep its last line whole without scrolling.
int HauteurCadre(const QPlainTextEdit* t) {
    // With a height of 100, an inside of 96 and a margin of 4, the frame is 100 - 96 + 8 + 2 = 14.
    return t->height() - t->contentsRect().height() +
           static_cast<int>(std::ceil(2 * t->document()->documentMargin())) + 2;
}
int LignesTexte(const QPlainTextEdit* t) {
    QTextOption o;
    o.setWrapMode(t->wordWrapMode());
    const int Largeur = LargeurLignes(t);
    int n = 0;
    // Each newline-separated paragraph is laid out on its own with the box's wrap mode. An empty
    // paragraph still counts as one line, so "a\n\nb" counts 3.
    for (const QString& Paragraphe : t->toPlainText().split(QChar('\n'))) {
        QTextLayout l(Paragraphe, t->font());
        l.setTextOption(o);
        l.beginLayout();
        int k = 0;
        for (QTextLine Ligne = l.createLine(); Ligne.isValid(); Ligne = l.createLine()) {
            Ligne.setLineWidth(Largeur);
            ++k;
        }
        l.endLayout();
        n += std::max(1, k);
    }
    return n;
}
int LignesVisibles(const QPlainTextEdit* t) {
    // Whole lines that fit, never negative: a height of 100, a frame of 14 and lines of 16 give 86
    // / 16 = 5.
    return std::max(0, static_cast<int>((t->height() - HauteurCadre(t)) / HauteurLigne(t)));
}

int PolicePoint(QWidget* w, int taille) {
    QFont f = w->font();
    // Sizes below 1 become 1, and 0 is always returned.
    f.setPointSize(std::max(1, taille));
    w->setFont(f);
    return 0;
}

} // namespace

int SetCtrlAttribute(int panel, int control, int attr, int value) {
    CTRL_OU_ERREUR(C, panel, control);
    PlatPanel* P = PlatUiPanel(panel);
    QWidget* w = C->W;
    // Attributes shared by all controls come first. Tables skip text size and colours here, as
    // they do for any attribute not in this switch, and hand them to PlatUiTableSetAttr.
    switch (attr) {
    case ATTR_DIMMED:
        C->Dimmed = value != 0;
        PlatUiAppliquerDimmed(*P, *C);
        return 0;
    case ATTR_VISIBLE:
        w->setVisible(value != 0);
        // The label shows only when the control is visible and LabelVisible is set.
        if (C->Label) C->Label->setVisible(value != 0 && C->LabelVisible);
        return 0;
    case ATTR_WIDTH:
        // A negative size becomes 0. The label is placed again after every resize or move.
        w->resize(std::max(0, value), w->height());
        PlatUiPlacerLabel(*C);
        return 0;
    case ATTR_HEIGHT:
        w->resize(w->width(), std::max(0, value));
        PlatUiPlacerLabel(*C);
        return 0;
    case ATTR_TOP:
        w->move(w->x(), value);
        PlatUiPlacerLabel(*C);
        return 0;
    case ATTR_LEFT:
        w->move(value, w->y());
        PlatUiPlacerLabel(*C);
        return 0;
    case ATTR_CTRL_MODE:
        C->Mode = value;
        PlatUiMarquerIndicateur(*C, value == VAL_INDICATOR);
        return 0;
    case ATTR_LABEL_COLOR:
        C->CouleurLabel = value & 0xFFFFFF;
        PlatUiAppliquerStyle(*C);
        return 0;
    case ATTR_LABEL_VISIBLE:
        C->LabelVisible = value != 0;
        PlatUiAppliquerLabel(*C);
        return 0;
    case ATTR_LABEL_POINT_SIZE:
        // A button's label is its own text, so the point size goes on the button itself.
        if (PlatUiEstBouton(*C)) return PolicePoint(w, value);
        if (C->Label) PolicePoint(C->Label, value);
        PlatUiPlacerLabel(*C);
        return 0;
    case ATTR_TEXT_POINT_SIZE:
        if (C->Genre == PlatGenre::Table) break;
        return PolicePoint(w, value);
    case ATTR_CMD_BUTTON_COLOR:
    case ATTR_TEXT_BGCOLOR:
        if (C->Genre == PlatGenre::Table) break;
        C->CouleurBouton = value & 0xFFFFFF;
        PlatUiAppliquerStyle(*C);
        return 0;
    case ATTR_MAX_VALUE:
    case ATTR_MIN_VALUE:
    case ATTR_INCR_VALUE:
        return MettreLimite(*C, attr, value);
    case ATTR_VISIBLE_LINES:
        if (auto* t = qobject_cast<QPlainTextEdit*>(w); t && value >= 1) {
            // This is the inverse of LignesVisibles: 3 lines of 16.5 in a frame of 14 give 50 + 14
            // = 64, and 64 reads back as 3 lines.
            const int h = static_cast<int>(std::ceil(value * HauteurLigne(t))) + HauteurCadre(t);
            w->resize(w->width(), h);
            PlatUiPlacerLabel(*C);
            return 0;
        }
        return UIE_ATTR_INVALIDE;
    default:
        break;
    }
    if (C->Genre == PlatGenre::Table) return PlatUiTableSetAttr(*C, attr, value);
    if (auto* te = qobject_cast<QAbstractScrollArea*>(w); te && attr == ATTR_SCROLL_BARS) {
        // The vertical bar shows as needed from VAL_VERT_SCROLL_BAR up. The horizontal bar shows
        // only for the two values tested. In every other case each bar is off.
        te->setVerticalScrollBarPolicy(value >= VAL_VERT_SCROLL_BAR ? Qt::ScrollBarAsNeeded
                                                                    : Qt::ScrollBarAlwaysOff);
        te->setHorizontalScrollBarPolicy(value == VAL_BOTH_SCROLL_BARS || value == 1
                                             ? Qt::ScrollBarAsNeeded
                                             : Qt::ScrollBarAlwaysOff);
        return 0;
    }
    return UIE_ATTR_INVALIDE;
}

int SetCtrlAttribute(int panel, int control, int attr, double value) {
    if (attr == ATTR_MAX_VALUE || attr == ATTR_MIN_VALUE || attr == ATTR_INCR_VALUE) {
        CTRL_OU_ERREUR(C, panel, control);
        return MettreLimite(*C, attr, value);
    }
    // Limits keep their fractions; every other attribute takes the value rounded, so 2.5 becomes
    // 3.
    return SetCtrlAttribute(panel, control, attr, static_cast<int>(std::lround(value)));
}

int SetCtrlAttribute(int panel, int control, int attr, const char* value) {
    CTRL_OU_ERREUR(C, panel, control);
    if (attr != ATTR_LABEL_TEXT) return UIE_ATTR_INVALIDE;
    // A null value sets an empty label.
    C->TexteLabel = PlatDe1252(value ? value : "");
    PlatUiAppliquerLabel(*C);
    return 0;
}

namespace {

// Dimmed, visible, width and height read the same on a control and on a panel.
// (Top and left differ: a panel's position is that of its window's inside.)
bool LireAttributCommun(const QWidget* w, bool Dimmed, int attr, int* v) {
    switch (attr) {
    case ATTR_DIMMED:
        *v = Dimmed ? 1 : 0;
        return true;
    case ATTR_VISIBLE:
        *v = w->isHidden() ? 0 : 1;
        return true;
    case ATTR_WIDTH:
        *v = w->width();
        return true;
    case ATTR_HEIGHT:
        *v = w->height();
        return true;
    default:
        return false;
    }
}

} // namespace

int GetCtrlAttribute(int panel, int control, int attr, int* value) {
    CTRL_OU_ERREUR(C, panel, control);
    QWidget* w = C->W;
    int v = 0;
    if (LireAttributCommun(w, C->Dimmed, attr, &v)) {
        if (value) *value = v;
        return 0;
    }
    switch (attr) {
    case ATTR_TOP:
        v = w->y();
        break;
    case ATTR_LEFT:
        v = w->x();
        break;
    case ATTR_CTRL_MODE:
        v = C->Mode;
        break;
    case ATTR_LABEL_COLOR:
        // A negative stored label colour, meaning none set, reads as 0.
        v = C->CouleurLabel >= 0 ? C->CouleurLabel : 0;
        break;
    case ATTR_LABEL_VISIBLE:
        v = C->LabelVisible ? 1 : 0;
        break;
    case ATTR_LABEL_POINT_SIZE:
        v = PlatUiEstBouton(*C) ? w->font().pointSize()
            : C->Label          ? C->Label->font().pointSize()
                                : w->font().pointSize();
        break;
    case ATTR_CMD_BUTTON_COLOR:
    case ATTR_TEXT_BGCOLOR:
        if (C->Genre == PlatGenre::Table) return PlatUiTableGetAttr(*C, attr, value);
        // With no colour set, the widget's palette background is returned.
        v = C->CouleurBouton >= 0
                ? C->CouleurBouton
                : static_cast<int>(w->palette().color(w->backgroundRole()).rgb() & 0xFFFFFF);
        break;
    case ATTR_TEXT_POINT_SIZE:
        if (C->Genre == PlatGenre::Table) return PlatUiTableGetAttr(*C, attr, value);
        v = w->font().pointSize();
        break;
    case ATTR_MAX_VALUE:
    case ATTR_MIN_VALUE:
    case ATTR_INCR_VALUE: {
        double d = 0;
        int r = LireLimite(*C, attr, &d);
        if (r) return r;
        // Limits come back rounded here; the double overload returns them exactly.
        v = static_cast<int>(std::lround(d));
        break;
    }
    case ATTR_TOTAL_LINES:
    case ATTR_VISIBLE_LINES: {
        const auto* t = qobject_cast<const QPlainTextEdit*>(w);
        // Line counts exist only for plain text boxes.
        if (!t) return UIE_ATTR_INVALIDE;
        v = attr == ATTR_TOTAL_LINES ? LignesTexte(t) : LignesVisibles(t);
        break;
    }
    default:
        if (C->Genre == PlatGenre::Table) return PlatUiTableGetAttr(*C, attr, value);
        return UIE_ATTR_INVALIDE;
    }
    if (value) *value = v;
    return 0;
}

int GetCtrlAttribute(int panel, int control, int attr, double* value) {
    CTRL_OU_ERREUR(C, panel, control);
    if (attr == ATTR_MAX_VALUE || attr == ATTR_MIN_VALUE || attr == ATTR_INCR_VALUE) {
        double d = 0;
        int r = LireLimite(*C, attr, &d);
        // Limits come back unrounded. Every other attribute is read as an int and widened.
        if (r == 0 && value) *value = d;
        return r;
    }
    int i = 0;
    int r = GetCtrlAttribute(panel, control, attr, &i);
    if (r == 0 && value) *value = i;
    return r;
}

int GetCtrlAttribute(int panel, int control, int attr, char* value, std::size_t size) {
    CTRL_OU_ERREUR(C, panel, control);
    // Only the label text is a string attribute.
    if (attr != ATTR_LABEL_TEXT || !value || size == 0) return UIE_ATTR_INVALIDE;
    PlatCopier1252(C->TexteLabel, value, size);
    return 0;
}

// ---- panel attributes -------------------------------------------------------

int SetPanelAttribute(int panel, int attr, int value) {
    PlatPanel* P = PlatUiPanel(panel);
    if (!P) return UIE_HANDLE_INVALIDE;
    QWidget* w = P->W;
    switch (attr) {
    case ATTR_DIMMED:
        P->Dimmed = value != 0;
        PlatUiAppliquerDimmed(*P);
        return 0;
    case ATTR_VISIBLE:
        // Visibility goes through DisplayPanel and HidePanel, not straight to the widget.
        return value ? DisplayPanel(panel) : HidePanel(panel);
    case ATTR_WIDTH:
        // Sizes below 1 become 1.
        w->resize(std::max(1, value), w->height());
        return 0;
    case ATTR_HEIGHT:
        w->resize(w->width(), std::max(1, value));
        return 0;
    case ATTR_TOP:
        // SetPanelPos takes the top first and then the left, so each case keeps the other
        // coordinate from the geometry.
        return SetPanelPos(panel, value, w->geometry().x());
    case ATTR_LEFT:
        return SetPanelPos(panel, w->geometry().y(), value);
    case ATTR_BACKCOLOR: {
        P->CouleurFond = value & 0xFFFFFF;
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, QColor::fromRgb(static_cast<QRgb>(P->CouleurFond)));
        w->setPalette(pal);
        // Without auto-fill the palette colour would not be painted.
        w->setAutoFillBackground(true);
        return 0;
    }
    case ATTR_TITLEBAR_VISIBLE:
        if (w->isWindow()) {
            bool visible = w->isVisible();
            // Changing window flags hides a shown window in Qt, so a window that was visible is
            // shown again.
            w->setWindowFlag(Qt::FramelessWindowHint, value == 0);
            if (visible) w->show();
        }
        return 0;
    default:
        return UIE_ATTR_INVALIDE;
    }
}

int SetPanelAttribute(int panel, int attr, const char* value) {
    PlatPanel* P = PlatUiPanel(panel);
    if (!P) return UIE_HANDLE_INVALIDE;
    if (attr != ATTR_TITLE) return UIE_ATTR_INVALIDE;
    P->W->setWindowTitle(PlatDe1252(value ? value : ""));
    return 0;
}

int GetPanelAttribute(int panel, int attr, int* value) {
    PlatPanel* P = PlatUiPanel(panel);
    if (!P) return UIE_HANDLE_INVALIDE;
    QWidget* w = P->W;
    int v = 0;
    if (LireAttributCommun(w, P->Dimmed, attr, &v)) {
        if (value) *value = v;
        return 0;
    }
    switch (attr) {
    case ATTR_TOP:
        // The geometry is the inside of the window, the same place SetPanelPos sets.
        v = w->geometry().y();
        break;
    case ATTR_LEFT:
        v = w->geometry().x();
        break;
    case ATTR_BACKCOLOR:
        // With no colour set, the palette's window colour is returned.
        v = P->CouleurFond >= 0
                ? P->CouleurFond
                : static_cast<int>(w->palette().color(QPalette::Window).rgb() & 0xFFFFFF);
        break;
    case ATTR_TITLEBAR_VISIBLE:
        v = w->windowFlags().testFlag(Qt::FramelessWindowHint) ? 0 : 1;
        break;
    default:
        return UIE_ATTR_INVALIDE;
    }
    if (value) *value = v;
    return 0;
}

int GetPanelAttribute(int panel, int attr, char* value, std::size_t size) {
    PlatPanel* P = PlatUiPanel(panel);
    if (!P) return UIE_HANDLE_INVALIDE;
    if (attr != ATTR_TITLE || !value || size == 0) return UIE_ATTR_INVALIDE;
    // The title goes into the caller's buffer through PlatCopier1252, bounded by size.
    PlatCopier1252(P->W->windowTitle(), value, size);
    return 0;
}
