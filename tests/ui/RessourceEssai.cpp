/*
 * Builds, once per process, a test resource on disk and returns its path. It writes three 32x32
 * PNG images and several Qt Designer-style .ui panel files into a folder "Essai" inside a
 * QTemporaryDir. The XML is put together by string formatting. Rect, Prop, PropInt and Texte each
 * give one property. W wraps a control with its class, the name "C<id>", a ctrlId number and a
 * ctrlKind string. Panel wraps the controls in a top-level QWidget with size, title, panelId and
 * an optional callback. The returned path is the folder path with ".uir" appended; no file of that
 * name is written here.
 */
#include "RessourceEssai.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTemporaryDir>

namespace {

// The geometry property in x, y, width, height order; each chained arg(int) fills the
// lowest-numbered marker left, so %1..%4 are filled in call order.
QString Rect(int x, int y, int w, int h) {
    return QString("<property name=\"geometry\"><rect><x>%1</x><y>%2</y><width>%3</width>"
                   "<height>%4</height></rect></property>")
        .arg(x)
        .arg(y)
        .arg(w)
        .arg(h);
}

// A dynamic (stdset="0") string property. The value is pasted in without XML escaping, so it must
// not contain '<' or '&'.
QString Prop(const char* nom, const QString& valeur) {
    return QString("<property name=\"%1\" stdset=\"0\"><string>%2</string></property>")
        .arg(nom, valeur);
}

// Same as Prop, but the value is written as a <number>.
QString PropInt(const char* nom, int v) {
    return QString("<property name=\"%1\" stdset=\"0\"><number>%2</number></property>")
        .arg(nom)
        .arg(v);
}

// One control: class, id, kind, place, then any further XML inside the widget.
QString W(const char* classe, int id, const char* genre, int x, int y, int w, int h,
          const QString& plus = {}) {
    // The name is "C" plus the id, so two controls given the same id also get the same object
    // name. The last arg call fills %3..%6 in one pass, so any '%' text already inside Rect or
    // plus is not replaced again.
    return QString("<widget class=\"%1\" name=\"C%2\">%3%4%5%6</widget>\n")
        .arg(classe)
        .arg(id)
        .arg(Rect(x, y, w, h), PropInt("ctrlId", id), Prop("ctrlKind", genre), plus);
}

// A standard Qt property, so there is no stdset attribute, unlike Prop.
QString Texte(const char* t) {
    return QString("<property name=\"text\"><string>%1</string></property>").arg(t);
}

// %1 appears twice, in <class> and in the widget name, and both take the id. When rappel is null
// no callback property is written at all. The title is taken as UTF-8 bytes.
QString Panel(int id, int w, int h, const char* titre, const char* rappel, const QString& ctrls) {
    return QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n"
                   "<class>P%1</class>\n<widget class=\"QWidget\" name=\"P%1\">%2"
                   "<property name=\"windowTitle\"><string>%3</string></property>%4%5\n%6"
                   "</widget>\n</ui>\n")
        .arg(id)
        .arg(Rect(0, 0, w, h), QString::fromUtf8(titre), PropInt("panelId", id),
             rappel ? Prop("callback", rappel) : QString(), ctrls);
}

// Overwrites the file as UTF-8. If the file cannot be opened, nothing is written and nothing is
// reported.
void Ecrire(const QString& chemin, const QString& texte) {
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly)) f.write(texte.toUtf8());
}

// Fills the whole image, then draws a black one-pixel frame on its outer edge (0..31). p.end()
// finishes painting before the save, and the format follows the ".png" extension.
void Image(const QString& chemin, QColor c) {
    QImage im(32, 32, QImage::Format_ARGB32);
    im.fill(c);
    QPainter p(&im);
    p.setPen(Qt::black);
    p.drawRect(0, 0, 31, 31);
    p.end();
    im.save(chemin);
}

} // namespace

// Both statics are set up on the first call only. dir is constructed before the lambda uses it,
// and QTemporaryDir removes the folder and its files when it is destroyed at program exit.
const std::string& RessourceEssai() {
    static QTemporaryDir dir;
    static std::string chemin = [] {
        QString base = dir.path() + "/Essai";
        QDir().mkpath(base);
        // Controls refer to these images by bare file names relative to the folder: bp.png for
        // E_IMAGE_BP, a.png and b.png for E_ANNEAU_IM, and a.png for E_PICTURE.
        Image(base + "/bp.png", QColor(0x20, 0x60, 0xC0));
        Image(base + "/a.png", QColor(0xC0, 0x20, 0x20));
        Image(base + "/b.png", QColor(0x20, 0xC0, 0x20));
        QString c;
        c += W("QPushButton", E_OK, "command", 10, 10, 80, 26, Texte("OK"));
        c += W("QPushButton", E_RAPPEL, "command", 100, 10, 80, 26,
               Texte("Rappel") + Prop("callback", "FEssaiBouton"));
        // Only the maximum is set; QSpinBox's default minimum of 0 gives the 0..50 range.
        c += W("QSpinBox", E_NUM, "numeric", 10, 60, 80, 24,
               "<property name=\"maximum\"><number>50</number></property>" +
                   Prop("label", "Nombre"));
        c += W("QDoubleSpinBox", E_NUMD, "numeric", 100, 60, 80, 24,
               "<property name=\"decimals\"><number>2</number></property>"
               "<property name=\"minimum\"><double>-10</double></property>"
               "<property name=\"maximum\"><double>10</double></property>");
        // The three item texts and the ";"-separated values pair up by position: "Un" 10, "Deux"
        // 20, "Trois" 30.
        c += W("QComboBox", E_RING, "ring", 190, 60, 90, 24,
               "<item><property name=\"text\"><string>Un</string></property></item>"
               "<item><property name=\"text\"><string>Deux</string></property></item>"
               "<item><property name=\"text\"><string>Trois</string></property></item>" +
                   Prop("values", "10;20;30"));
        c += W("QCheckBox", E_CASE, "checkBox", 290, 60, 90, 24, Texte("Case"));
        // The class is a plain QWidget, and only ctrlKind names it a switch; the same holds for
        // the LED below.
        c += W("QWidget", E_SWITCH, "switch", 10, 100, 44, 22,
               Prop("label", "Marche") + Prop("labelPos", "right"));
        c += W("QWidget", E_LED, "led", 120, 100, 20, 20, PropInt("ctrlMode", 0));
        c += W("QSlider", E_SLIDE, "slide", 160, 100, 120, 22,
               "<property name=\"orientation\"><enum>Qt::Horizontal</enum></property>"
               "<property name=\"maximum\"><number>100</number></property>");
        c += W("QLabel", E_MSG, "textMsg", 290, 100, 100, 20, Texte("Message"));
        c += W("QPlainTextEdit", E_BOX, "textBox", 10, 140, 180, 50);
        c += W("QLineEdit", E_CHAINE, "string", 250, 150, 140, 24,
               Prop("label", "Nom :") + Prop("labelPos", "left"));
        c += W("QFrame", E_DECO, "decoration", 194, 140, 12, 50,
               "<property name=\"frameShape\"><enum>QFrame::Box</enum></property>");
        c += W("QTableWidget", E_TABLE, "table", 10, 200, 250, 120,
               "<column><property name=\"text\"><string>Dossard</string></property></column>"
               "<column><property name=\"text\"><string>Nom</string></property></column>"
               "<column><property name=\"text\"><string>Temps</string></property></column>" +
                   Prop("callback", "FEssaiTable"));
        c += W("QPushButton", E_BASCULE, "toggle", 190, 10, 80, 26, Texte("Bascule"));
        // Carries a label text and position but also labelVisible false.
        c += W("QPushButton", E_IMAGE_BP, "pictureButton", 280, 10, 32, 32,
               Prop("image", "bp.png") + Prop("label", "Image") + Prop("labelPos", "bottom") +
                   "<property name=\"labelVisible\" stdset=\"0\"><bool>false</bool></property>");
        c += W("QLabel", E_ANNEAU_IM, "pictureRing", 330, 10, 32, 32,
               Prop("images", "a.png;b.png") + Prop("values", "1;2"));
        // Same kind as E_MSG, and differs from it only by the segments property.
        c += W("QLabel", E_SEGMENTS, "textMsg", 270, 200, 120, 40,
               Texte("12") +
                   "<property name=\"segments\" stdset=\"0\"><bool>true</bool></property>");
        c += W("QTableWidget", E_TABLE2, "table", 270, 250, 120, 70,
               "<column><property name=\"text\"><string>A</string></property></column>"
               "<column><property name=\"text\"><string>B</string></property></column>");
        c += W("QLabel", E_PICTURE, "picture", 370, 10, 24, 24, Prop("image", "a.png"));
        // Panel 1 is 400x330 pixels with panel callback "FEssaiPanel".
        Ecrire(base + "/FESSAI.ui",
               Panel(ESSAI_PANEL, 400, 330, "Essai N\xC2\xB0 1", "FEssaiPanel", c));
        QString d;
        d += W("QPushButton", D_BOUTON, "command", 10, 10, 80, 26,
               Texte("Action") + Prop("callback", "FEssaiDialogue"));
        d += W("QPushButton", D_FERMER, "command", 100, 10, 80, 26, Texte("Fermer"));
        Ecrire(base + "/FESSAI_DLG.ui",
               Panel(ESSAI_DIALOGUE, 200, 60, "Dialogue", "FEssaiPanelDialogue", d));
        // The widget and ui elements are never closed, so this file is not well-formed XML. It
        // carries panelId 3, which the header's enum does not list.
        Ecrire(base + "/FESSAI_CASSE.ui",
               "<?xml version=\"1.0\"?>\n<ui version=\"4.0\"><widget class=\"QWidget\">"
               "<property name=\"panelId\" stdset=\"0\"><number>3</number>");
        // Both controls get ctrlId 2 and the object name "C2".
        QString x = W("QPushButton", 2, "command", 0, 0, 10, 10) +
                    W("QPushButton", 2, "command", 20, 0, 10, 10);
        Ecrire(base + "/FESSAI_DOUBLON.ui", Panel(ESSAI_DOUBLON, 100, 50, "x", nullptr, x));
        Ecrire(base + "/FESSAI_SIMPLE.ui",
               Panel(ESSAI_SANS_RAPPEL, 100, 50, "Simple", nullptr,
                     W("QPushButton", 2, "command", 10, 10, 60, 24, Texte("B"))));
        // Control 2 names "FEssaiInconnu" as its callback, and control 3 has no callback property.
        Ecrire(base + "/FESSAI_INCONNU.ui",
               Panel(ESSAI_INCONNU, 200, 50, "Inconnus", "FEssaiPanelInconnu",
                     W("QPushButton", 2, "command", 10, 10, 60, 24,
                       Texte("I") + Prop("callback", "FEssaiInconnu")) +
                         W("QPushButton", 3, "command", 100, 10, 60, 24, Texte("S"))));
        // The folder path plus ".uir", e.g. "<tmp>/Essai.uir".
        return (base + ".uir").toStdString();
    }();
    return chemin;
}
