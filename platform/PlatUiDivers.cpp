// Mouse and cursor, screen, standard popups, printing and hyperlinks.
#include "PlatEssais.h"
#include "PlatTexte.h"
#include "PlatUiInterne.h"
#include "PlatUtil.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <map>

namespace {

struct Divers {
    int Curseur = VAL_DEFAULT_CURSOR;
    bool Attente = false;
    std::map<int, int> AttrsImpression;
};

Divers& D() {
    static Divers d;
    return d;
}

Qt::CursorShape Forme(int c) {
    switch (c) {
    case VAL_POINTING_FINGER_CURSOR:
        return Qt::PointingHandCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

bool PlatUiSansDialogues() {
    return QGuiApplication::platformName() == QLatin1String("offscreen") ||
           QGuiApplication::platformName() == QLatin1String("minimal");
}

// ---- mouse and cursor -------------------------------------------------------

namespace {

// Where the mouse is, as the events of our own windows tell it: every mouse event and
// every entry of a window gives the position and the buttons, leaving or hiding a window
// says that the mouse is over none of ours. Asking the
// display for the position instead would cost a round trip to the X server for each
// control of every hover step.
struct Souris {
    bool Connue = false;       // a mouse event has been seen
    QPoint Global;             // last position, screen pixels
    QPointer<QWindow> Fenetre; // our window holding the mouse; null when none
    Qt::MouseButtons Boutons;
};

Souris& S() {
    static Souris s;
    return s;
}

QWindow* FenetreDe(QObject* o) {
    if (o->isWindowType()) return static_cast<QWindow*>(o);
    if (o->isWidgetType()) {
        QWidget* w = static_cast<QWidget*>(o)->window();
        return w ? w->windowHandle() : nullptr;
    }
    return nullptr;
}

// The mouse position and buttons: held by a test, followed from the events while the
// mouse is over one of our windows, asked of the display otherwise.
void EtatSouris(QPoint* g, bool* gauche, bool* droit) {
    const Souris& s = S();
    if (PlatEssaisG && PlatEssaisG->Souris(g, gauche, droit)) return;
    if (s.Connue && s.Fenetre) {
        *g = s.Global;
        *gauche = (s.Boutons & Qt::LeftButton) != 0;
        *droit = (s.Boutons & Qt::RightButton) != 0;
        return;
    }
    *g = QCursor::pos();
    Qt::MouseButtons b = QGuiApplication::mouseButtons();
    *gauche = (b & Qt::LeftButton) != 0;
    *droit = (b & Qt::RightButton) != 0;
}

} // namespace

void PlatUiSourisEvenement(QObject* o, QEvent* ev) {
    Souris& s = S();
    switch (ev->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        PlatUiNoterActivite();
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* m = static_cast<QMouseEvent*>(ev);
        s.Global = m->globalPosition().toPoint();
        s.Boutons = m->buttons();
        s.Fenetre = FenetreDe(o);
        s.Connue = true;
        PlatUiNoterActivite();
        break;
    }
    case QEvent::Wheel: {
        auto* m = static_cast<QWheelEvent*>(ev);
        s.Global = m->globalPosition().toPoint();
        s.Fenetre = FenetreDe(o);
        s.Connue = true;
        break;
    }
    case QEvent::Enter:
        // The entry of a window (not of each widget inside it) carries the position.
        if (o->isWindowType()) {
            s.Global = static_cast<QEnterEvent*>(ev)->globalPosition().toPoint();
            s.Fenetre = static_cast<QWindow*>(o);
            s.Connue = true;
            PlatUiNoterActivite();
        }
        break;
    case QEvent::Leave:
    case QEvent::Hide:
        if (o->isWindowType() && s.Fenetre == o) {
            s.Fenetre = nullptr;
            PlatUiNoterActivite();
        }
        break;
    default:
        break;
    }
}

int GetRelativeMouseState(int panel, int control, int* x, int* y, int* leftDown, int* rightDown,
                          int* keys) {
    QWidget* w = nullptr;
    if (control == 0) {
        PlatPanel* P = PlatUiPanel(panel);
        if (!P) return UIE_HANDLE_INVALIDE;
        w = P->W;
    } else {
        PlatCtrl* C = PlatUiCtrl(panel, control);
        if (!C) return PlatUiPanel(panel) ? UIE_CTRL_INVALIDE : UIE_HANDLE_INVALIDE;
        w = C->W;
    }
    QPoint g;
    bool gauche = false, droit = false;
    EtatSouris(&g, &gauche, &droit);
    QPoint p = w->mapFromGlobal(g);
    if (x) *x = p.x();
    if (y) *y = p.y();
    if (leftDown) *leftDown = gauche;
    if (rightDown) *rightDown = droit;
    if (keys) {
        // Kept by Qt from the key events: no question to the display.
        Qt::KeyboardModifiers m = QGuiApplication::keyboardModifiers();
        *keys = ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0);
    }
    return 0;
}

int PlatSourisSurPanel(int panel) {
    PlatPanel* P = PlatUiPanel(panel);
    if (!P || !P->W || !P->W->isVisible()) return 0;
    QWidget* haut = P->W->window();
    QPoint g;
    bool gauche = false, droit = false;
    if (PlatEssaisG && PlatEssaisG->Souris(&g, &gauche, &droit)) {
        // A held mouse: over the panel's window, its right and bottom edges included.
        QPoint l = haut->mapFromGlobal(g);
        if (l.x() < 0 || l.y() < 0 || l.x() > haut->width() || l.y() > haut->height()) return 0;
    } else {
        const Souris& s = S();
        if (!s.Connue || !s.Fenetre || s.Fenetre != haut->windowHandle()) return 0;
        g = s.Global;
    }
    // The innermost panel at that point: a child panel shown over the controls holds the
    // mouse, not its parent.
    const QWidget* sous = haut->childAt(haut->mapFromGlobal(g));
    for (const QObject* o = sous ? static_cast<const QObject*>(sous) : haut; o; o = o->parent()) {
        QVariant v = o->property("platPanel");
        if (v.isValid()) return v.toInt() == panel ? 1 : 0;
    }
    return 0;
}

int SetMouseCursor(int cursor) {
    Divers& d = D();
    d.Curseur = cursor;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->property("platPanel").isValid()) continue;
        if (cursor == VAL_DEFAULT_CURSOR)
            w->unsetCursor();
        else
            w->setCursor(Forme(cursor));
    }
    return 0;
}

int GetMouseCursor(int* cursor) {
    if (cursor) *cursor = D().Curseur;
    return 0;
}

int SetWaitCursor(int on) {
    Divers& d = D();
    if (!QCoreApplication::instance()) return 0;
    if (on && !d.Attente) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!on && d.Attente) QApplication::restoreOverrideCursor();
    d.Attente = on != 0;
    return 0;
}

int GetScreenSize(int* height, int* width) {
    int h = 0, l = 0;
    if (!PlatEssaisG || !PlatEssaisG->Ecran(&h, &l) || h <= 0 || l <= 0) {
        QScreen* s = QGuiApplication::primaryScreen();
        QRect r = s ? s->geometry() : QRect(0, 0, 1024, 768);
        h = r.height();
        l = r.width();
    }
    if (height) *height = h;
    if (width) *width = l;
    return 0;
}

// ---- popups -----------------------------------------------------------------

namespace {

// The patterns of a list such as "*.xlsx;*.xls;": trimmed, empty and repeated ones left out.
QStringList Motifs(const QString& liste) {
    QStringList r;
    for (const QString& m : liste.split(';', Qt::SkipEmptyParts)) {
        const QString t = m.trimmed();
        if (!t.isEmpty() && !r.contains(t)) r << t;
    }
    return r;
}

// Name filters of the dialog. The default file pattern comes first, so that the dialog
// opens on it: a list of patterns is one filter that shows every file matching any of
// them ("*.xlsx;*.xls (*.xlsx *.xls)"). Then each pattern of the default and of the
// type list on its own, then every file.
QStringList Filtres(const QStringList& defaut, const QStringList& types) {
    QStringList f;
    if (defaut.size() > 1) f << QString("%1 (%2)").arg(defaut.join(';'), defaut.join(' '));
    QStringList seuls = defaut;
    for (const QString& t : types)
        if (!seuls.contains(t)) seuls << t;
    for (const QString& m : seuls)
        f << QString("%1 (%1)").arg(m);
    f << "*.* (*)";
    return f;
}

// Extension of a file pattern ("txt" of "*.txt"), empty when it names none ("*.*", "*").
QString ExtensionDe(const QString& m) {
    const qsizetype point = m.lastIndexOf('.');
    if (point < 0) return {};
    const QString ext = m.mid(point + 1);
    if (ext.isEmpty()) return {};
    for (const QChar c : ext)
        if (QStringLiteral("*?[]/\\").contains(c)) return {};
    return ext;
}

// Extension of the first default file pattern, empty when it names none.
QString ExtensionParDefaut(const QStringList& defaut) {
    return defaut.isEmpty() ? QString() : ExtensionDe(defaut.first());
}

// The Qt dialog. In a load dialog a name typed without an extension that names no file
// stands for the file of that name with a default extension, when there is one ("run"
// opens "run.q86tps"), as a save dialog adds the extension to such a name.
class DialogueFichier : public QFileDialog {
  public:
    using QFileDialog::QFileDialog;
    QStringList Extensions; // of the default patterns, in their order; load dialogs only
    QString Complete;       // the file a bare name stood for, once accepted

  protected:
    void accept() override {
        const QStringList f = selectedFiles();
        if (f.size() == 1 && !Extensions.isEmpty()) {
            const QFileInfo tape(f.first());
            if (!tape.exists() && !tape.fileName().isEmpty() && !tape.fileName().contains('.'))
                for (const QString& ext : Extensions) {
                    const QString nom = f.first() + '.' + ext;
                    if (QFileInfo(nom).isFile()) {
                        Complete = nom;
                        QDialog::accept();
                        return;
                    }
                }
        }
        QFileDialog::accept();
    }
};

// The path of a file under the current folder, relative to that folder; empty when the
// file lies elsewhere. The program works in its own folder, entered at start, so that
// its Chronos and Race folders are named from there when their whole path is too long.
// The file's folder is also compared as the system resolves it (the current folder is
// always given resolved), for a dialog that went through a link.
QByteArray CheminSousDossierCourant(const QString& Chemin) {
    const QFileInfo Fichier(Chemin);
    const QString Courant = QDir::currentPath();
    const QString Resolu = QFileInfo(Fichier.absolutePath()).canonicalFilePath();
    const QString Candidats[][2] = {
        {QDir::cleanPath(Fichier.absoluteFilePath()), QDir::cleanPath(Courant)},
        {Resolu.isEmpty() ? QString() : Resolu + '/' + Fichier.fileName(),
         QDir(Courant).canonicalPath()},
    };
    for (const auto& [Absolu, Base] : Candidats) {
        if (Absolu.isEmpty() || Base.isEmpty() || Fichier.fileName().isEmpty()) continue;
        const QString Prefixe = Base.endsWith('/') ? Base : Base + '/';
        if (Absolu.startsWith(Prefixe) && Absolu.size() > Prefixe.size())
            return QFile::encodeName(QDir::toNativeSeparators(Absolu.mid(Prefixe.size())));
    }
    return {};
}

} // namespace

int FileSelectPopup(const char* defaultDir, const char* fileSpec, const char* typeList,
                    const char* title, int buttonLabel, int restrictDir, int restrictExt,
                    int allowCancel, int allowMakeDir, char path[260]) {
    if (!path) return VAL_NO_FILE_SELECTED;
    path[0] = '\0';
    QString choisi;
    std::string reponse;
    if (PlatEssaisG && PlatEssaisG->ReponseFichier(
                           defaultDir ? defaultDir : "", fileSpec ? fileSpec : "",
                           typeList ? typeList : "", title ? title : "", buttonLabel, &reponse)) {
        choisi = QFile::decodeName(reponse.c_str());
    } else if (!QCoreApplication::instance() ||
               (PlatEssaisG ? !PlatEssaisG->DialoguesReels() : PlatUiSansDialogues())) {
        // Without a display, or in a test that left no answer: nothing is chosen, at once.
        return VAL_NO_FILE_SELECTED;
    } else {
        QString dossier =
            QDir(QFile::decodeName(PlatCheminNatif(defaultDir ? defaultDir : "").c_str()))
                .absolutePath();
        const QString motif = PlatDe1252(fileSpec);
        const QStringList defaut = Motifs(motif);
        const bool sauver = buttonLabel == VAL_SAVE_BUTTON;
        // The Qt dialog itself, the same on every desktop.
        DialogueFichier dlg(QApplication::activeWindow(), PlatDe1252(title), dossier);
        dlg.setOption(QFileDialog::DontUseNativeDialog, true);
        const QStringList filtres = Filtres(defaut, Motifs(PlatDe1252(typeList)));
        dlg.setNameFilters(filtres);
        dlg.selectNameFilter(filtres.first());
        // Saved under the default extension only: a name typed without it takes it.
        const QString ext = sauver && restrictExt ? ExtensionParDefaut(defaut) : QString();
        if (sauver) {
            dlg.setAcceptMode(QFileDialog::AcceptSave);
            dlg.setFileMode(QFileDialog::AnyFile);
            if (!motif.contains('*')) dlg.selectFile(motif);
            if (!ext.isEmpty()) dlg.setDefaultSuffix(ext);
        } else {
            dlg.setAcceptMode(QFileDialog::AcceptOpen);
            dlg.setFileMode(QFileDialog::ExistingFile);
            for (const QString& m : defaut) {
                const QString e = ExtensionDe(m);
                if (!e.isEmpty() && !dlg.Extensions.contains(e)) dlg.Extensions << e;
            }
        }
        if (!allowMakeDir) dlg.setOption(QFileDialog::ReadOnly, !sauver);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return VAL_NO_FILE_SELECTED;
        choisi = dlg.Complete.isEmpty() ? dlg.selectedFiles().first() : dlg.Complete;
        if (!choisi.isEmpty() && !ext.isEmpty() && !choisi.endsWith('.' + ext, Qt::CaseInsensitive))
            choisi += '.' + ext;
    }
    if (choisi.isEmpty()) return VAL_NO_FILE_SELECTED;
    QByteArray b = QFile::encodeName(QDir::toNativeSeparators(choisi));
    // A file under the program's folder whose whole path does not fit is named from that
    // folder, where the program works.
    if (b.size() >= 260) {
        const QByteArray relatif = CheminSousDossierCourant(choisi);
        if (!relatif.isEmpty() && relatif.size() < 260) b = relatif;
    }
    if (b.size() >= 260) {
        // A path that does not fit with its terminator is not cut into another file's
        // name: its start is given to name it in a message, and nothing is chosen.
        std::size_t n = 259;
        while (n > 0 && (static_cast<unsigned char>(b[static_cast<qsizetype>(n)]) & 0xC0) == 0x80)
            --n;
        std::memcpy(path, b.constData(), n);
        path[n] = '\0';
        return PLAT_CHEMIN_TROP_LONG;
    }
    std::memcpy(path, b.constData(), static_cast<std::size_t>(b.size()));
    path[b.size()] = '\0';
    return QFileInfo::exists(choisi) ? VAL_EXISTING_FILE_SELECTED : VAL_NEW_FILE_SELECTED;
}

int MessagePopup(const char* title, const char* text) {
    // A test program takes the message itself, on a display too: nobody is there to
    // press OK.
    if (PlatEssaisG) {
        PlatEssaisG->Message(title ? title : "", text ? text : "");
        return 0;
    }
    if (PlatUiSansDialogues() || !QCoreApplication::instance()) return 0;
    QMessageBox box(QMessageBox::Information, PlatDe1252(title), PlatDe1252(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
    return 0;
}

// ---- printing -----------------------------------------------------------------

int SetPrintAttributeEx(int attr, int value) {
    D().AttrsImpression[attr] = value;
    return 0;
}

int PrintPanel(int panel, const char* fileName, int scaling, int region, int confirm) {
    PlatPanel* P = PlatUiPanel(panel);
    if (!P) return UIE_HANDLE_INVALIDE;
    QPixmap image = P->W->grab();
    QPrinter printer(QPrinter::HighResolution);
    std::string fichier = fileName ? fileName : "";
    if (fichier.empty() && PlatEssaisG) fichier = PlatEssaisG->Pdf();
    if (!fichier.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(PlatCheminNatif(fichier.c_str())));
    } else if (PlatUiSansDialogues()) {
        return 0; // nowhere to print without a display
    } else if (confirm) {
        QPrintDialog dlg(&printer, P->W);
        if (dlg.exec() != QDialog::Accepted) return 0;
    }
    printer.setPageOrientation(image.width() > image.height() ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait);
    QPainter p;
    if (!p.begin(&printer)) return -1;
    QRect page = p.viewport();
    QSize taille = image.size();
    // Scaled to fit the page, keeping the panel's proportions.
    taille.scale(page.size(), Qt::KeepAspectRatio);
    p.setViewport(page.x(), page.y(), taille.width(), taille.height());
    p.setWindow(image.rect());
    p.drawPixmap(0, 0, image);
    p.end();
    return 0;
}

// ---- hyperlinks -------------------------------------------------------------------

int NewHyperLinkCtrl(int panel, int control, const char* url) {
    PlatCtrl* C = PlatUiCtrl(panel, control);
    if (!C) return PlatUiPanel(panel) ? UIE_CTRL_INVALIDE : UIE_HANDLE_INVALIDE;
    auto* l = qobject_cast<QLabel*>(C->W);
    if (!l) return UIE_ATTR_INVALIDE;
    C->Url = PlatDe1252(url ? url : "");
    QString texte = l->text().toHtmlEscaped();
    l->setTextFormat(Qt::RichText);
    l->setText(QString("<a href=\"%1\">%2</a>").arg(C->Url.toHtmlEscaped(), texte));
    l->setOpenExternalLinks(!PlatUiSansDialogues());
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    l->setCursor(Qt::PointingHandCursor);
    C->Genre = PlatGenre::Lien;
    return 0;
}
