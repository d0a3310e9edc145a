/*
 * Checks whether the texts of a loaded panel fit the room their widgets give them, measured with
 * each widget's own font metrics. Verifier first gathers the visible "decoration" controls as
 * frame rectangles in panel coordinates, then sends each visible control, by its Qt class, to a
 * measuring helper. The helpers report through a Mesure into one shared fault vector: Lignes for
 * unwrapped text, checked line by line plus total height, and Paragraphes for word-wrapped text.
 * Each control's separate label is then checked for its size, for lying inside the panel and for
 * crossing a frame, and Decrire turns the faults into message lines.
 */
#include "CadresEssai.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTextDocument>

#include "PlatUiTest.h"

namespace cadres {

namespace {

// A pixel of slack for the rounding of the font metrics.
constexpr int kMarge = 1;

// Carries the location prefix and a pointer to the caller's fault vector, so Ajouter can be const
// yet still append; the vector must outlive every Mesure that points at it.
struct Mesure {
    std::string Ou;
    std::vector<Defaut>* Defauts;
    void Ajouter(const QString& Texte, const QString& Raison) const {
        Defauts->push_back({Ou, Texte.toStdString(), Raison.toStdString()});
    }
};

// A button's text as drawn: the mnemonic marks taken off.
QString SansMnemonique(QString t) {
    // A doubled "&&" is a literal ampersand, so it is parked on a private-use character while the
    // single mnemonic marks are removed, then restored: "Save && &Quit" becomes "Save & Quit".
    t.replace("&&", QString(QChar(0xE000)));
    t.remove('&');
    t.replace(QChar(0xE000), "&");
    return t;
}

// Lines of a text that is not wrapped: each must fit the width, all of them the height.
void Lignes(const Mesure& M, const QString& Texte, const QFontMetrics& fm, int Largeur,
            int Hauteur) {
    const QStringList lignes = Texte.split('\n');
    for (const QString& l : lignes) {
        const int w = fm.horizontalAdvance(l);
        if (w > Largeur + kMarge)
            M.Ajouter(
                Texte,
                QString("line \"%1\" is %2 px wide, %3 px available").arg(l).arg(w).arg(Largeur));
    }
    // The first line takes the font height and each further line adds the line spacing: three
    // lines with height 15 and spacing 17 take 15 + 2 × 17 = 49 px. A negative Hauteur skips the
    // height check.
    const int h = fm.height() + (static_cast<int>(lignes.size()) - 1) * fm.lineSpacing();
    if (Hauteur >= 0 && h > Hauteur + kMarge)
        M.Ajouter(
            Texte,
            QString("%1 lines take %2 px, %3 px high").arg(lignes.size()).arg(h).arg(Hauteur));
}

// A text wrapped at word ends into the width: no word wider than it, all of it within
// the height.
void Paragraphes(const Mesure& M, const QString& Texte, const QFontMetrics& fm, int Largeur,
                 int Hauteur) {
    // Splits on runs of whitespace and drops empty pieces; a single word wider than the room
    // cannot be wrapped and so always overflows.
    const QStringList mots = Texte.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    for (const QString& m : mots) {
        const int w = fm.horizontalAdvance(m);
        if (w > Largeur + kMarge)
            M.Ajouter(
                Texte,
                QString("word \"%1\" is %2 px wide, %3 px available").arg(m).arg(w).arg(Largeur));
    }
    // The box is made very tall so the wrap is limited by width alone; only the resulting height
    // is compared, and here a negative Hauteur is not skipped.
    const QRect r = fm.boundingRect(QRect(0, 0, Largeur, 100000), Qt::TextWordWrap, Texte);
    if (r.height() > Hauteur + kMarge)
        M.Ajouter(Texte, QString("wrapped into %1 px wide it takes %2 px, %3 px high")
                             .arg(Largeur)
                             .arg(r.height())
                             .arg(Hauteur));
}

// The text a label draws: a link's or any rich text's words, without its markup.
QString TexteDessine(QLabel* l) {
    // Plain-format text, or text that does not look like rich text, is returned unchanged;
    // anything else is parsed as HTML so that its markup is not counted in the width.
    if (l->textFormat() == Qt::PlainText || !Qt::mightBeRichText(l->text())) return l->text();
    QTextDocument d;
    d.setHtml(l->text());
    return d.toPlainText();
}

void Label(const Mesure& M, QLabel* l) {
    // Empty labels and labels that show a pixmap are not measured.
    if (l->text().isEmpty() || !l->pixmap().isNull()) return;
    const QString texte = TexteDessine(l);
    // Polishing first applies the style, so the contents rectangle and the font are the ones used
    // for drawing.
    l->ensurePolished();
    const QRect c = l->contentsRect();
    // A negative indent counts as none.
    const int retrait = l->indent() > 0 ? l->indent() : 0;
    const int largeur = c.width() - retrait;
    QFontMetrics fm(l->font());
    if (l->wordWrap())
        Paragraphes(M, texte, fm, largeur, c.height());
    else
        Lignes(M, texte, fm, largeur, c.height());
}

void Bouton(const Mesure& M, QAbstractButton* b) {
    const QString t = SansMnemonique(b->text());
    if (t.isEmpty()) return;
    b->ensurePolished();
    QFontMetrics fm(b->font());
    int place = b->width() - 8; // the frame and the style's margins around the label
    // For a check box, the indicator and its spacing replace the fixed 8 px allowance.
    if (qobject_cast<QCheckBox*>(b))
        place = b->width() - b->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) -
                b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
    Lignes(M, t, fm, place, b->height());
}

void Anneau(const Mesure& M, QComboBox* cb) {
    cb->ensurePolished();
    // The option is built from the combo's own state so the style returns the edit field it
    // actually draws; items are compared only against its width.
    QStyleOptionComboBox opt;
    opt.initFrom(cb);
    opt.editable = cb->isEditable();
    opt.frame = cb->hasFrame();
    const QRect champ =
        cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb);
    QFontMetrics fm(cb->font());
    for (int i = 0; i < cb->count(); ++i) {
        const QString t = cb->itemText(i);
        const int w =
            fm.horizontalAdvance(t) + (cb->itemIcon(i).isNull() ? 0 : cb->iconSize().width() + 4);
        if (w > champ.width() + kMarge)
            M.Ajouter(
                t, QString("item is %1 px wide, the ring shows %2 px").arg(w).arg(champ.width()));
    }
}

void BoiteTexte(const Mesure& M, QPlainTextEdit* e) {
    // Only boxes that never scroll vertically are measured, since a scrolling box can still reach
    // text that overflows.
    if (e->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) return; // it scrolls
    const QString t = e->toPlainText();
    if (t.isEmpty()) return;
    e->ensurePolished();
    // The document margin is taken off both sides of the viewport, in each direction.
    const int marge = static_cast<int>(e->document()->documentMargin());
    const int largeur = e->viewport()->width() - 2 * marge;
    const int hauteur = e->viewport()->height() - 2 * marge;
    QFontMetrics fm(e->font());
    Paragraphes(M, t, fm, largeur, hauteur);
}

void Chaine(const Mesure& M, QLineEdit* le) {
    const QString t = le->text();
    if (t.isEmpty()) return;
    le->ensurePolished();
    QFontMetrics fm(le->font());
    const int place = le->width() - 8; // frame and text margins
    // -1 turns off the height check, so only the width of the line edit counts.
    Lignes(M, t, fm, place, -1);
}

void Table(const Mesure& M, QTableWidget* t) {
    // The table is skipped only when its header is neither visible nor would be visible once the
    // table is shown.
    if (!t->horizontalHeader()->isVisible() && !t->horizontalHeader()->isVisibleTo(t)) return;
    QFontMetrics fm(t->horizontalHeader()->font());
    for (int c = 0; c < t->columnCount(); ++c) {
        if (t->isColumnHidden(c) || t->columnWidth(c) <= 0) continue;
        QTableWidgetItem* it = t->horizontalHeaderItem(c);
        if (!it || it->text().isEmpty()) continue;
        // The location gains the column number counted from 1.
        Mesure Mc{M.Ou + " column " + std::to_string(c + 1), M.Defauts};
        Lignes(Mc, it->text(), fm, t->columnWidth(c) - 6, t->horizontalHeader()->height());
    }
}

// The widget's rectangle in the panel's coordinates, with its size unchanged.
QRect DansPanel(QWidget* W, QWidget* Panel) {
    return QRect(W->mapTo(Panel, QPoint(0, 0)), W->size());
}

} // namespace

std::vector<Defaut> Verifier(int Panel, const std::string& Nom) {
    std::vector<Defaut> d;
    QWidget* P = PlatUiTestPanel(Panel);
    if (!P) {
        // A panel that is not loaded gives a single fault and nothing is measured.
        d.push_back({Nom, "", "panel not loaded"});
        return d;
    }
    const std::vector<int> ids = PlatUiTestCtrls(Panel);
    std::vector<QRect> cadres;
    // Frames are gathered in a pass of their own, so every label is compared with all frames
    // whatever the order of the ids.
    for (int id : ids) {
        QWidget* w = PlatUiTestCtrl(Panel, id);
        if (w && PlatUiTestGenre(Panel, id) == "decoration" && w->isVisibleTo(P))
            cadres.push_back(DansPanel(w, P));
    }
    for (int id : ids) {
        QWidget* w = PlatUiTestCtrl(Panel, id);
        // A hidden control is skipped entirely, its label included.
        if (!w || !w->isVisibleTo(P)) continue;
        const Mesure M{Nom + " control " + std::to_string(id), &d};
        // Check boxes are QAbstractButtons and go to Bouton; controls of other classes get no text
        // check but still have their label checked.
        if (auto* l = qobject_cast<QLabel*>(w))
            Label(M, l);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            Bouton(M, b);
        else if (auto* cb = qobject_cast<QComboBox*>(w))
            Anneau(M, cb);
        else if (auto* e = qobject_cast<QPlainTextEdit*>(w))
            BoiteTexte(M, e);
        else if (auto* le = qobject_cast<QLineEdit*>(w))
            Chaine(M, le);
        else if (auto* t = qobject_cast<QTableWidget*>(w))
            Table(M, t);

        // The control's own label, shown now or on hover.
        QLabel* lab = PlatUiTestLabel(Panel, id);
        if (!lab || lab->text().isEmpty()) continue;
        const Mesure ML{M.Ou + " label", &d};
        const QRect r = DansPanel(lab, P);
        const QSize besoin = lab->sizeHint();
        // The label's preferred size must fit its actual rectangle in each dimension, give or take
        // the margin.
        if (besoin.width() > r.width() + kMarge || besoin.height() > r.height() + kMarge)
            ML.Ajouter(lab->text(), QString("label needs %1 x %2 px, has %3 x %4")
                                        .arg(besoin.width())
                                        .arg(besoin.height())
                                        .arg(r.width())
                                        .arg(r.height()));
        if (!P->rect().contains(r))
            ML.Ajouter(lab->text(), QString("label at (%1, %2, %3 x %4) leaves the panel")
                                        .arg(r.x())
                                        .arg(r.y())
                                        .arg(r.width())
                                        .arg(r.height()));
        // A label on a background of its own is drawn over the frames like a tool tip;
        // any other crossing a frame's line is cut by it.
        const bool fond = lab->styleSheet().contains("background");
        for (const QRect& c : cadres)
            if (!fond && c.intersects(r) && !c.contains(r))
                ML.Ajouter(lab->text(),
                           QString("label at (%1, %2, %3 x %4) crosses the frame (%5, %6, %7 x %8)")
                               .arg(r.x())
                               .arg(r.y())
                               .arg(r.width())
                               .arg(r.height())
                               .arg(c.x())
                               .arg(c.y())
                               .arg(c.width())
                               .arg(c.height()));
    }
    return d;
}

// One line per fault, as Ou: "Texte": Raison; an empty vector gives an empty string.
std::string Decrire(const std::vector<Defaut>& Defauts) {
    std::string s;
    for (const Defaut& d : Defauts)
        s += d.Ou + ": \"" + d.Texte + "\": " + d.Raison + "\n";
    return s;
}

} // namespace cadres
