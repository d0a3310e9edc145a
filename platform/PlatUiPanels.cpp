// Panels: resource files, handles, control records, dimming, popups and the event queue.
#include "PlatTexte.h"
#include "PlatUiInterne.h"
#include "PlatUiTableInterne.h"
#include "PlatUtil.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QUiLoader>
#include <QWheelEvent>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <set>
#include <unordered_set>

namespace {

// One queued event: the panel handle, the control id (0 for an event of the panel itself), the
// event type and two data words handed to the callback unchanged; for a click on a panel
// background D1 is the y and D2 the x coordinate.
struct Evenement {
    int Panel;
    int Ctrl; // 0: a panel event
    int Type;
    int D1;
    int D2;
};

// All state of the panel layer, held in the single instance returned by E(): panel records, named
// callbacks, the two event queues, the popup stack, the activation history and the cache of
// resource folders.
struct Etat {
    // Handles start at 1 and only ever grow, so a discarded panel's handle is never handed out
    // again and a stale handle simply fails every lookup.
    int ProchainHandle = 1;
    std::map<int, std::unique_ptr<PlatPanel>> Panels;
    // Filled by PlatEnregistrerCallbacks and searched by name only when a record's callback
    // pointer is still null.
    std::map<std::string, PlatCallbackNomme> Callbacks;
    std::deque<Evenement> ACallbacks; // events for a callback
    std::deque<Evenement> Commits;    // commits of controls without callback
    std::vector<int> Popups;          // modal panels, the last one on top
    // Handle of the active panel, 0 when none; it is changed only through Activer.
    int Actif = 0;
    std::vector<int> Activations;             // panels in the order they were last made active
    // Every object listed here (a control widget and each of its descendants) has its input events
    // swallowed by the global filter.
    std::unordered_set<QObject*> Indicateurs; // widgets that take no input
    // Resource folders already read: panel id -> contents of its file.
    struct Ressource {
        // False when the folder does not exist; LoadPanel then answers UIE_FICHIER_ABSENT.
        bool Existe = false;
        std::map<int, QByteArray> Panels;
        std::set<int> Invalides; // ids found twice or in a malformed file
    };
    // Keyed by folder path; a folder is scanned once and its entry kept until PlatUiViderCache.
    std::map<QString, Ressource> Cache;
};

// The state is a function-local static, created on the first call from any function of this layer.
Etat& E() {
    static Etat e;
    return e;
}

// True for the mouse, key, wheel and shortcut events that the filters treat as user input; Close
// is tested separately by the callers.
bool EstEntree(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

// Handle of the innermost panel holding the widget, 0 when none.
int PanelDuWidget(const QObject* o) {
    // Walks up the parent chain; the panel widget carries "platPanel" (set in LoadPanel and
    // NewPanel, cleared in DiscardPanel), and since a child panel is a widget nested in its
    // parent, the first hit is the innermost panel.
    for (; o; o = o->parent()) {
        QVariant v = o->property("platPanel");
        if (v.isValid()) return v.toInt();
    }
    return 0;
}

// True when Panel is Ancetre or any panel up its Parent chain is. Example: panel 5 with parent 3
// whose parent is 0 gives EstDescendant(5, 3) true and EstDescendant(3, 5) false. The walk stops
// at 0 or at a handle with no live record.
bool EstDescendant(int Panel, int Ancetre) {
    for (int p = Panel; p > 0;) {
        if (p == Ancetre) return true;
        PlatPanel* P = PlatUiPanel(p);
        p = P ? P->Parent : 0;
    }
    return false;
}

// The Escape key presses the button marked "escapeKey" of the panel loaded last in the
// window that has the keyboard, as long as that panel takes input (not dimmed, not under
// a modal popup). False when no such button is there.
bool PresserBoutonEchap(QWidget* Fenetre) {
    Etat& e = E();
    // The map is ordered by handle and handles only grow, so walking from rbegin visits the most
    // recently created panel first.
    for (auto it = e.Panels.rbegin(); it != e.Panels.rend(); ++it) {
        PlatPanel& P = *it->second;
        if (!P.W || P.W->window() != Fenetre || !P.W->isVisible() || P.Dimmed) continue;
        // With a popup open, only the top popup and the panels inside it may answer Escape.
        if (!e.Popups.empty() && !EstDescendant(P.Handle, e.Popups.back())) continue;
        // Controls are visited in id order, so when several buttons carry "escapeKey" the lowest
        // visible, enabled id wins.
        for (auto& [id, C] : P.Ctrls) {
            auto* b = qobject_cast<QAbstractButton*>(C.W.data());
            if (b && b->property("escapeKey").toBool() && b->isVisible() && b->isEnabled()) {
                // click() emits clicked, which Brancher connects to a commit, so Escape ends up as
                // that button's commit event.
                b->click();
                return true;
            }
        }
    }
    return false;
}

// Moves Panel to the end of the history, removing any earlier entry so each handle appears at most
// once; Activer(0) clears the active panel without adding to the history.
void Activer(int Panel) {
    Etat& e = E();
    e.Actif = Panel;
    auto& a = e.Activations;
    a.erase(std::remove(a.begin(), a.end(), Panel), a.end());
    if (Panel > 0) a.push_back(Panel);
}

// The panel that becomes active when the active one, Parti, goes away: its parent, or
// for a window of its own the one that was active before it and is still shown, as a
// desktop gives the focus back to the window used before.
int ActifApres(int Parti, int Parent) {
    // A child panel hands activity to its parent. Otherwise the history is searched newest first,
    // skipping Parti and every panel inside it, for the first one whose widget is still visible; 0
    // when none is left.
    if (Parent > 0) return Parent;
    const auto& a = E().Activations;
    for (auto it = a.rbegin(); it != a.rend(); ++it) {
        if (*it == Parti || EstDescendant(*it, Parti)) continue;
        PlatPanel* P = PlatUiPanel(*it);
        if (P && P->W && P->W->isVisible()) return *it;
    }
    return 0;
}

// An indicator that scrolls (a table, a text box) still follows the wheel over it:
// scrolling shows other rows and changes nothing. Ctrl and the wheel, a zoom, stay out.
bool DefilementIndicateur(const QObject* o, const QEvent* ev) {
    // Only a wheel event can get through an indicator.
    if (ev->type() != QEvent::Wheel) return false;
    if (static_cast<const QWheelEvent*>(ev)->modifiers() & Qt::ControlModifier) return false;
    // The wheel reaches either the scroll area itself or its viewport, which is tested next.
    if (qobject_cast<const QAbstractScrollArea*>(o)) return true;
    const auto* zone = qobject_cast<const QAbstractScrollArea*>(o->parent());
    return zone && zone->viewport() == o;
}

// One filter for the whole application: indicators and the modal popup's reach.
class Filtre : public QObject {
  public:
    // Installed on the application, so it sees every event of every object before the object does;
    // returning true swallows the event.
    bool eventFilter(QObject* o, QEvent* ev) override {
        QEvent::Type t = ev->type();
        // The mouse hook is called before any check below, so it also sees events that are then
        // swallowed.
        PlatUiSourisEvenement(o, ev);
        if (!EstEntree(t) && t != QEvent::Close) return false;
        Etat& e = E();
        // Indicators drop all input except plain wheel scrolling over a scrolling widget.
        if (EstEntree(t) && e.Indicateurs.count(o) && !DefilementIndicateur(o, ev)) return true;
        // Escape is handled wherever in the window the key lands, through the receiver's top-level
        // window.
        if (t == QEvent::KeyPress && o->isWidgetType() &&
            static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Escape &&
            PresserBoutonEchap(static_cast<QWidget*>(o)->window()))
            return true;
        if (t == QEvent::MouseButtonPress && o->isWidgetType()) {
            // A press anywhere in a panel (on one of its controls too) makes it the
            // active panel, unless a modal popup holds the input.
            int p = PanelDuWidget(o);
            // The record check skips a widget still tagged with a handle whose panel is gone.
            if (p != 0 && PlatUiPanel(p) && (e.Popups.empty() || EstDescendant(p, e.Popups.back())))
                Activer(p);
        }
        // A modal popup swallows input and close requests of every widget belonging to a panel
        // outside it.
        if (!e.Popups.empty()) {
            int p = PanelDuWidget(o);
            // Widgets outside every panel (message boxes, file dialogs) stay usable.
            if (p != 0 && !EstDescendant(p, e.Popups.back())) {
                ev->ignore(); // a close event swallowed must not let the window close
                return true;
            }
        }
        return false;
    }
};

// The filter is created and installed on the first call only and then kept for the rest of the
// run. It needs an application object, which LoadPanel and NewPanel check for before calling this.
Filtre& LeFiltre() {
    static Filtre* f = [] {
        auto* x = new Filtre;
        qApp->installEventFilter(x);
        return x;
    }();
    return *f;
}

// Filter of each panel's own widget: close box and clicks on the background.
class FiltrePanel : public QObject {
  public:
    // Parented to the panel widget, so it is destroyed with it; it keeps the handle rather than a
    // pointer and looks the record up again on every event.
    explicit FiltrePanel(int h, QObject* parent) : QObject(parent), Handle(h) {}
    int Handle;
    bool eventFilter(QObject* o, QEvent* ev) override {
        PlatPanel* P = PlatUiPanel(Handle);
        // Once the record is discarded, events pass through untouched.
        if (!P || o != P->W) return false;
        // A close request is always refused; unless the panel is dimmed it becomes an EVENT_CLOSE
        // panel event, and the program decides whether to hide or discard.
        if (ev->type() == QEvent::Close) {
            ev->ignore();
            if (!P->Dimmed) PlatUiFile(Handle, 0, EVENT_CLOSE, 0, 0);
            return true;
        }
        // Any button press makes the panel active; only a left press on a panel that is not dimmed
        // is queued, with coordinates in the panel widget's own frame.
        if (ev->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(ev);
            Activer(Handle);
            if (!P->Dimmed && m->button() == Qt::LeftButton) {
                QPoint pt = m->position().toPoint();
                PlatUiFile(Handle, 0, EVENT_LEFT_CLICK, pt.y(), pt.x());
            }
            return true; // a click on a child panel never reaches its parent
        }
        if (ev->type() == QEvent::Paint && !P->W->isWindow()) {
            // A child panel drawn inside its parent gets a thin frame of its own; the
            // background is already filled and the controls are drawn after this.
            QPainter p(P->W);
            p.setPen(P->W->palette().color(QPalette::Dark));
            p.drawRect(P->W->rect().adjusted(0, 0, -1, -1));
            return false;
        }
        // A window becoming active makes its panel active, unless the active panel already lies
        // inside it, so a child panel in use keeps the activity.
        if (ev->type() == QEvent::WindowActivate) {
            if (!EstDescendant(E().Actif, Handle)) Activer(Handle);
        }
        return false;
    }
};

// Folder of a resource file: "X/Name.uir" is the folder "X/Name/", a bare "Name.uir"
// is "ui/Name/" beside the current directory or, failing that, the executable.
QString DossierRessource(const char* Fichier) {
    // Example: "dir/Main.uir" gives "dir/Main"; "Main.uir" gives "./ui/Main" when that folder
    // exists, otherwise "<executable folder>/ui/Main". completeBaseName drops only the last
    // suffix, so "a.b.uir" gives the folder "a.b".
    QString f = QString::fromStdString(PlatCheminNatif(Fichier));
    QFileInfo fi(f);
    QString nom = fi.completeBaseName();
    if (f.contains('/')) return QDir(fi.path()).filePath(nom);
    QString ici = QDir::current().filePath("ui/" + nom);
    if (QFileInfo(ici).isDir()) return ici;
    return QDir(QCoreApplication::applicationDirPath()).filePath("ui/" + nom);
}

// Reads the int property "panelId" of the top widget of a .ui file; false if malformed.
bool LireIdPanel(const QByteArray& Xml, int* Id) {
    // The widget depth counts open widget elements, so depth 1 is the top widget; a "panelId"
    // property directly under it supplies the id. Returns false on an XML error or when there is
    // no ui element; a well-formed file without the property sets the id to 0.
    QXmlStreamReader r(Xml);
    int profondeurWidget = 0;
    bool dansProp = false;
    bool trouve = false;
    bool racine = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == u"ui") racine = true;
            if (r.name() == u"widget") ++profondeurWidget;
            if (r.name() == u"property" && profondeurWidget == 1 &&
                r.attributes().value("name") == u"panelId")
                dansProp = true;
            if (dansProp && r.name() == u"number") {
                bool ok = false;
                int v = r.readElementText().trimmed().toInt(&ok);
                // Only the first number found counts; later ones are ignored.
                if (ok && !trouve) {
                    *Id = v;
                    trouve = true;
                }
                dansProp = false;
            }
        } else if (r.isEndElement()) {
            if (r.name() == u"widget") --profondeurWidget;
            if (r.name() == u"property") dansProp = false;
        }
    }
    if (r.hasError() || !racine) return false;
    if (!trouve) *Id = 0;
    return true;
}

// Position of the top widget in a .ui file: the loader keeps only its size, and a child
// panel is placed at this position inside its parent.
QPoint LirePosPanel(const QByteArray& Xml) {
    // Reads x and y inside the top widget's geometry property and stops at the end of that
    // property; a file without one, or a malformed file, leaves (0, 0) for the missing values.
    QXmlStreamReader r(Xml);
    int profondeurWidget = 0;
    bool dansGeometrie = false;
    QPoint pos;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == u"widget") ++profondeurWidget;
            if (r.name() == u"property" && profondeurWidget == 1 &&
                r.attributes().value("name") == u"geometry")
                dansGeometrie = true;
            if (dansGeometrie && r.name() == u"x") pos.setX(r.readElementText().trimmed().toInt());
            if (dansGeometrie && r.name() == u"y") pos.setY(r.readElementText().trimmed().toInt());
        } else if (r.isEndElement()) {
            if (r.name() == u"widget") --profondeurWidget;
            if (r.name() == u"property" && dansGeometrie) break;
        }
    }
    return pos;
}

// The first call for a folder reads every .ui file in name order and indexes it by panel id; later
// calls return the cached entry even if the files changed since. The entry is inserted before the
// folder is checked, so a missing folder is remembered as well.
Etat::Ressource& Ressource(const QString& Dossier) {
    Etat& e = E();
    auto it = e.Cache.find(Dossier);
    if (it != e.Cache.end()) return it->second;
    Etat::Ressource& r = e.Cache[Dossier];
    QDir d(Dossier);
    if (!d.exists()) return r;
    r.Existe = true;
    const QStringList fichiers = d.entryList({"*.ui"}, QDir::Files, QDir::Name);
    for (const QString& n : fichiers) {
        QFile f(d.filePath(n));
        // A file that cannot be opened is skipped without a message.
        if (!f.open(QIODevice::ReadOnly)) continue;
        QByteArray xml = f.readAll();
        int id = 0;
        if (!LireIdPanel(xml, &id)) {
            std::fprintf(stderr, "panel file %s is malformed\n", qPrintable(f.fileName()));
            continue;
        }
        // Files with no positive id are not indexed.
        if (id <= 0) continue;
        // A repeated id is marked invalid and LoadPanel refuses it, although the later file is
        // still stored. Example: a.ui and b.ui both with panelId 3 make id 3 unusable.
        if (r.Panels.count(id)) r.Invalides.insert(id);
        r.Panels[id] = xml;
    }
    return r;
}

// A true string list is returned as it is; any other value is read as text split on ';' with empty
// parts dropped, so "a;;b" gives {"a", "b"}; an invalid value gives an empty list.
QStringList Liste(const QVariant& v) {
    if (!v.isValid()) return {};
    if (v.canConvert<QStringList>() && v.typeId() == QMetaType::QStringList)
        return v.toStringList();
    return v.toString().split(';', Qt::SkipEmptyParts);
}

// An absolute name is kept; a relative one is taken from the panel's folder if the file is there,
// otherwise from the folder above, which is returned even when the file is missing there too (the
// pixmap then stays null).
QString CheminImage(const QString& Dossier, const QString& Nom) {
    if (QFileInfo(Nom).isAbsolute()) return Nom;
    QString a = QDir(Dossier).filePath(Nom);
    if (QFileInfo::exists(a)) return a;
    QDir parent(Dossier);
    parent.cdUp();
    return parent.filePath(Nom);
}

// The family is chosen once per process: an installed segment family first, then the two font
// files, then "Monospace". The caller sets the size.
QFont PoliceSegments() {
    static QString famille = [] {
        const QStringList candidates = {"DSEG7 Classic", "DSEG7 Modern", "DSEG7 Classic Mini"};
        const QStringList toutes = QFontDatabase::families();
        for (const QString& c : candidates)
            if (toutes.contains(c)) return c;
        // The fonts of the package fonts-dseg, when they are installed but not registered.
        for (const char* f : {"/usr/share/fonts/truetype/dseg/DSEG7Classic-Bold.ttf",
                              "/usr/share/fonts/truetype/dseg/DSEG7Classic-Regular.ttf"}) {
            int id = QFontDatabase::addApplicationFont(f);
            if (id >= 0) {
                QStringList fs = QFontDatabase::applicationFontFamilies(id);
                if (!fs.isEmpty()) return fs.first();
            }
        }
        return QString("Monospace");
    }();
    return QFont(famille);
}

// Replaces a placeholder widget by one of ours at the same place.
template <class T> T* Remplacer(QWidget* Ancien) {
    // A widget already of type T is kept. Otherwise the new one copies parent, geometry, name,
    // every dynamic property (so ctrlId and the rest still read the same) and a button's text,
    // takes the old one's place in the stacking order, and the old widget is deleted: the caller
    // must use only the returned pointer.
    if (auto* deja = dynamic_cast<T*>(Ancien)) return deja;
    auto* n = new T(Ancien->parentWidget());
    n->setGeometry(Ancien->geometry());
    n->setObjectName(Ancien->objectName());
    for (const QByteArray& nom : Ancien->dynamicPropertyNames())
        n->setProperty(nom.constData(), Ancien->property(nom.constData()));
    if (auto* b = qobject_cast<QAbstractButton*>(Ancien)) {
        if (auto* nb = dynamic_cast<QAbstractButton*>(n)) nb->setText(b->text());
    }
    n->setVisible(!Ancien->isHidden());
    n->stackUnder(Ancien);
    delete Ancien;
    return n;
}

// Kinds whose label is the button's own text; every other kind gets a separate QLabel beside the
// control.
bool EstBouton(const PlatCtrl& C) {
    return C.Genre == PlatGenre::Commande || C.Genre == PlatGenre::Bascule ||
           C.Genre == PlatGenre::CaseACocher;
}

// Whether o is one of W's scroll bars (or inside one).
bool DansBarreDefilement(const QObject* o, const QWidget* W) {
    // Checks o and its parents up to, but not including, W.
    for (; o && o != W; o = o->parent())
        if (qobject_cast<const QScrollBar*>(o)) return true;
    return false;
}

// An indicator takes no input, but its scroll bars stay usable: they only move what is
// shown.
void MarquerIndicateur(QWidget* W, bool Indicateur) {
    // Covers W and the descendants it has at this moment. Scroll bars and everything inside them
    // are always left out of the set, and the focus policy becomes NoFocus for an indicator or
    // StrongFocus otherwise, replacing whatever the widget had.
    Etat& e = E();
    std::vector<QObject*> tous{W};
    for (QObject* o : W->findChildren<QObject*>())
        tous.push_back(o);
    for (QObject* o : tous) {
        if (Indicateur && !DansBarreDefilement(o, W))
            e.Indicateurs.insert(o);
        else
            e.Indicateurs.erase(o);
    }
    W->setFocusPolicy(Indicateur ? Qt::NoFocus : Qt::StrongFocus);
}

void Brancher(int Handle, PlatCtrl& C);

} // namespace

// ---- kinds and small widgets ----------------------------------------------

PlatGenre PlatGenreDeNom(const QString& n) {
    // Maps the "ctrlKind" property to a kind; the match is case-sensitive and any other name gives
    // Inconnu, which LoadPanel reports but still loads.
    static const std::map<QString, PlatGenre> t = {{"command", PlatGenre::Commande},
                                                   {"toggle", PlatGenre::Bascule},
                                                   {"pictureButton", PlatGenre::BoutonImage},
                                                   {"ring", PlatGenre::Anneau},
                                                   {"pictureRing", PlatGenre::AnneauImages},
                                                   {"numeric", PlatGenre::Numerique},
                                                   {"checkBox", PlatGenre::CaseACocher},
                                                   {"switch", PlatGenre::Interrupteur},
                                                   {"led", PlatGenre::Led},
                                                   {"slide", PlatGenre::Glissiere},
                                                   {"textMsg", PlatGenre::TexteMessage},
                                                   {"textBox", PlatGenre::BoiteTexte},
                                                   {"string", PlatGenre::Chaine},
                                                   {"decoration", PlatGenre::Decoration},
                                                   {"picture", PlatGenre::Image},
                                                   {"table", PlatGenre::Table},
                                                   {"hyperlink", PlatGenre::Lien}};
    auto it = t.find(n);
    return it == t.end() ? PlatGenre::Inconnu : it->second;
}

PlatInterrupteur::PlatInterrupteur(QWidget* Parent) : QAbstractButton(Parent) {
    // Checkable, so each click flips the checked state before clicked is emitted.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
}

QSize PlatInterrupteur::sizeHint() const {
    return {44, 22};
}

// Draws a pill-shaped track (radius half its height), green when on and grey when off, lighter
// when disabled, with a knob of diameter height minus 4. Example: at 44x22 the track is 42x20 from
// (1,1), the knob is 16 across and sits at x 3 when off or 25 when on.
void PlatInterrupteur::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF r = rect().adjusted(1, 1, -1, -1);
    qreal rayon = r.height() / 2;
    QColor piste = isChecked() ? QColor(0x2E, 0x8B, 0x3A) : QColor(0x9A, 0x9A, 0x9A);
    if (!isEnabled()) piste = piste.lighter(150);
    p.setPen(Qt::NoPen);
    p.setBrush(piste);
    p.drawRoundedRect(r, rayon, rayon);
    qreal d = r.height() - 4;
    qreal x = isChecked() ? r.right() - d - 2 : r.left() + 2;
    p.setBrush(isEnabled() ? Qt::white : QColor(0xE0, 0xE0, 0xE0));
    p.drawEllipse(QRectF(x, r.top() + 2, d, d));
}

PlatLed::PlatLed(QWidget* Parent) : QWidget(Parent) {}

// A circle of diameter min(width, height) minus 2, centred, with a radial gradient offset toward
// the top-left for a highlight. Example: 20x30 gives d 18 at (1, 6).
void PlatLed::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    qreal d = std::min(width(), height()) - 2;
    QRectF r((width() - d) / 2, (height() - d) / 2, d, d);
    QColor c = Allumee ? CouleurOn : CouleurOff;
    QRadialGradient g(r.center() - QPointF(d / 6, d / 6), d / 1.5);
    g.setColorAt(0, c.lighter(160));
    g.setColorAt(1, c);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(g);
    p.drawEllipse(r);
}

// ---- records --------------------------------------------------------------

PlatPanel* PlatUiPanel(int Handle) {
    // Null for an unknown handle and for a record whose widget pointer is null.
    auto& ps = E().Panels;
    auto it = ps.find(Handle);
    if (it == ps.end() || !it->second->W) return nullptr;
    return it->second.get();
}

// Null when the panel is invalid, the id is unknown, or the control's widget pointer is null.
PlatCtrl* PlatUiCtrl(int Handle, int Id) {
    PlatPanel* P = PlatUiPanel(Handle);
    if (!P) return nullptr;
    auto it = P->Ctrls.find(Id);
    if (it == P->Ctrls.end() || !it->second.W) return nullptr;
    return &it->second;
}

void PlatUiAppliquerDimmed(PlatPanel& P, PlatCtrl& C) {
    // A control is enabled only when neither it nor its panel is dimmed; its separate label
    // follows the same state.
    bool actif = !C.Dimmed && !P.Dimmed;
    if (C.W) C.W->setEnabled(actif);
    if (C.Label) C.Label->setEnabled(actif);
}

void PlatUiAppliquerDimmed(PlatPanel& P) {
    for (auto& [id, c] : P.Ctrls)
        PlatUiAppliquerDimmed(P, c);
}

// A null table does nothing, entries with a null name are skipped, and a name given again replaces
// the earlier entry; records that already resolved their pointer keep it.
void PlatEnregistrerCallbacks(const PlatCallbackNomme* Table, std::size_t Nb) {
    for (std::size_t i = 0; Table && i < Nb; ++i)
        if (Table[i].Nom) E().Callbacks[Table[i].Nom] = Table[i];
}

namespace {

// Resolves the name on first use and stores the pointer in the record, so a callback registered
// after the panel was loaded is still found when the first event comes.
CtrlCallbackPtr CallbackCtrl(PlatCtrl& C) {
    if (!C.Callback && !C.NomCallback.empty()) {
        auto it = E().Callbacks.find(C.NomCallback);
        if (it != E().Callbacks.end()) C.Callback = it->second.Ctrl;
    }
    return C.Callback;
}

PanelCallbackPtr CallbackPanel(PlatPanel& P) {
    if (!P.Callback && !P.NomCallback.empty()) {
        auto it = E().Callbacks.find(P.NomCallback);
        if (it != E().Callbacks.end()) P.Callback = it->second.Panel;
    }
    return P.Callback;
}

} // namespace

// Panel events are queued only when the panel has a callback, otherwise dropped. Control events go
// to the callback queue when there is a callback; without one, only commits of controls with no
// callback name go to the commit queue, and every other event is dropped.
void PlatUiFile(int Panel, int Ctrl, int Type, int D1, int D2) {
    PlatPanel* P = PlatUiPanel(Panel);
    if (!P) return;
    Etat& e = E();
    if (Ctrl == 0) {
        if (CallbackPanel(*P)) e.ACallbacks.push_back({Panel, 0, Type, D1, D2});
        return;
    }
    PlatCtrl* C = PlatUiCtrl(Panel, Ctrl);
    if (!C) return;
    if (CallbackCtrl(*C))
        e.ACallbacks.push_back({Panel, Ctrl, Type, D1, D2});
    else if (Type == EVENT_COMMIT && C->NomCallback.empty())
        e.Commits.push_back({Panel, Ctrl, Type, D1, D2});
    // A control named with a callback nobody registered keeps its events: the loader
    // reported the name, and the main loop must not take its commits for its own.
}

bool PlatUiCallbackEnregistre(const std::string& Nom) {
    return E().Callbacks.count(Nom) != 0;
}

// The error tells whether the panel or only the control is invalid. A null fn also clears the
// name, so the lazy lookup cannot bring the named callback back and the control's commits then go
// to the main loop's queue.
int InstallCtrlCallback(int panel, int control, CtrlCallbackPtr fn, void* callbackData) {
    PlatCtrl* C = PlatUiCtrl(panel, control);
    if (!C) return PlatUiPanel(panel) ? UIE_CTRL_INVALIDE : UIE_HANDLE_INVALIDE;
    C->Callback = fn;
    C->CallbackData = callbackData;
    if (!fn) C->NomCallback.clear();
    return 0;
}

// As for controls: a null fn clears the name too, and the panel's events are then dropped.
int InstallPanelCallback(int panel, PanelCallbackPtr fn, void* callbackData) {
    PlatPanel* P = PlatUiPanel(panel);
    if (!P) return UIE_HANDLE_INVALIDE;
    P->Callback = fn;
    P->CallbackData = callbackData;
    if (!fn) P->NomCallback.clear();
    return 0;
}

// ---- event processing -------------------------------------------------------

namespace {

// Runs the queued callbacks, one at a time (a callback may process events itself).
// Returns the number run.
int LancerCallbacks() {
    // Each event is popped before its callback runs, so a callback that processes events itself
    // never sees it again; events queued meanwhile are run in the same loop. Events whose panel or
    // control is gone are dropped and not counted.
    int n = 0;
    Etat& e = E();
    while (!e.ACallbacks.empty()) {
        Evenement ev = e.ACallbacks.front();
        e.ACallbacks.pop_front();
        PlatPanel* P = PlatUiPanel(ev.Panel);
        if (!P) continue;
        if (ev.Ctrl == 0) {
            PanelCallbackPtr f = CallbackPanel(*P);
            if (f) {
                ++n;
                f(ev.Panel, ev.Type, P->CallbackData, ev.D1, ev.D2);
            }
            continue;
        }
        PlatCtrl* C = PlatUiCtrl(ev.Panel, ev.Ctrl);
        if (!C) continue;
        CtrlCallbackPtr f = CallbackCtrl(*C);
        if (f) {
            ++n;
            f(ev.Panel, ev.Ctrl, ev.Type, C->CallbackData, ev.D1, ev.D2);
        } else if (ev.Type == EVENT_COMMIT) {
            e.Commits.push_back(ev); // its callback was removed meanwhile
        }
    }
    return n;
}

// Hands out the oldest commit whose control still exists, discarding stale ones on the way; either
// output pointer may be null.
bool PrendreCommit(int* panel, int* control) {
    Etat& e = E();
    while (!e.Commits.empty()) {
        Evenement ev = e.Commits.front();
        e.Commits.pop_front();
        if (!PlatUiCtrl(ev.Panel, ev.Ctrl)) continue;
        if (panel) *panel = ev.Panel;
        if (control) *control = ev.Ctrl;
        return true;
    }
    return false;
}

} // namespace

// ---- loading --------------------------------------------------------------

namespace {

class Chargeur : public QUiLoader {
  public:
    // Class names in the .ui file that map to this layer's widgets: the switch under two names,
    // the LED, and tables through PlatUiTableNouvelle; every other class is built by the stock
    // loader.
    QWidget* createWidget(const QString& c, QWidget* parent, const QString& name) override {
        QWidget* w = nullptr;
        if (c == "PlatInterrupteur" || c == "PlatSwitch")
            w = new PlatInterrupteur(parent);
        else if (c == "PlatLed")
            w = new PlatLed(parent);
        else if (c == "QTableWidget")
            w = PlatUiTableNouvelle(parent);
        if (w) {
            w->setObjectName(name);
            return w;
        }
        return QUiLoader::createWidget(c, parent, name);
    }
};

// Places the label in the control's parent, at the label's preferred size. "left": 4 pixels gap,
// centred vertically; "right": starts 5 past the last pixel column; "bottom": centred below with 1
// pixel gap; anything else: on the left edge just above. Example: control at (100, 50) 80x20,
// label 30x14, "left" gives (66, 53).
void PlacerLabel(PlatCtrl& C) {
    if (!C.Label || !C.W) return;
    C.Label->adjustSize();
    QRect g = C.W->geometry();
    QSize s = C.Label->sizeHint();
    QRect r;
    if (C.LabelPos == "left")
        r = QRect(g.left() - s.width() - 4, g.top() + (g.height() - s.height()) / 2, s.width(),
                  s.height());
    else if (C.LabelPos == "right")
        r = QRect(g.right() + 5, g.top() + (g.height() - s.height()) / 2, s.width(), s.height());
    else if (C.LabelPos == "bottom")
        r = QRect(g.left() + (g.width() - s.width()) / 2, g.bottom() + 2, s.width(), s.height());
    else
        r = QRect(g.left(), g.top() - s.height() - 1, s.width(), s.height());
    // A label above or below its control may be aligned on the control's left or right
    // edge instead, to keep it inside the frame around a row of buttons.
    if (C.LabelPos == "top" || C.LabelPos == "bottom" || C.LabelPos.isEmpty()) {
        // "labelAlign" changes only the horizontal position, and only for labels above or below.
        const QString a = C.W->property("labelAlign").toString();
        if (a == "left") r.moveLeft(g.left());
        if (a == "right") r.moveRight(g.right());
    }
    C.Label->setGeometry(r);
}

} // namespace

void PlatUiPlacerLabel(PlatCtrl& C) {
    PlacerLabel(C);
}

namespace {

// Colours and label of a control, in its style sheet.
void AppliquerStyle(PlatCtrl& C) {
    // Colours are 0xRRGGBB values, negative meaning unset, written as six hex digits (0xFF0000
    // gives "#ff0000"). The sheet is set on buttons, coloured controls and widgets styled before
    // ("platStyle"), so removing a colour from such a widget resets it to an empty sheet.
    if (!C.W) return;
    QString s;
    if (C.CouleurBouton >= 0)
        s += QString("background-color:#%1;").arg(C.CouleurBouton, 6, 16, QChar('0'));
    if (EstBouton(C) && C.CouleurLabel >= 0)
        s += QString("color:#%1;").arg(C.CouleurLabel, 6, 16, QChar('0'));
    if (EstBouton(C) || C.CouleurBouton >= 0 || C.W->property("platStyle").isValid()) {
        C.W->setProperty("platStyle", true);
        C.W->setStyleSheet(s);
    }
    if (C.Label) {
        // "labelStyle": a style sheet of the label's own (a hover label drawn on a
        // background of its own, readable over any part of the panel).
        QString st = C.W->property("labelStyle").toString();
        if (C.CouleurLabel >= 0) st += QString("color:#%1;").arg(C.CouleurLabel, 6, 16, QChar('0'));
        // The label's sheet is set only when there is one to set or an old one to clear.
        if (!st.isEmpty() || !C.Label->styleSheet().isEmpty()) C.Label->setStyleSheet(st);
    }
}

// A label text marks its shortcut letter with "__" before it ("__OK"). Buttons show
// it as Qt's mnemonic (a literal '&' doubled); plain labels just drop the mark.
QString TexteBouton(const QString& t) {
    // Example: "Save & __Quit" gives "Save && &Quit"; literal ampersands are doubled first so the
    // mnemonic one is not doubled as well.
    QString r = t;
    r.replace('&', "&&");
    r.replace("__", "&");
    return r;
}
// Example: "__OK" gives "OK".
QString TexteSansMarque(const QString& t) {
    QString r = t;
    r.replace("__", "");
    return r;
}

// Buttons show their label as their own text, empty when the label is hidden. Other kinds get a
// QLabel in the control's parent, created only once there is text, and shown only when
// LabelVisible is set and the control is not hidden.
void AppliquerLabel(PlatCtrl& C) {
    if (!C.W) return;
    if (EstBouton(C)) {
        if (auto* b = qobject_cast<QAbstractButton*>(C.W))
            b->setText(C.LabelVisible ? TexteBouton(C.TexteLabel) : QString());
        return;
    }
    if (!C.Label) {
        if (C.TexteLabel.isEmpty()) return;
        C.Label = new QLabel(C.W->parentWidget());
        C.Label->show();
    }
    C.Label->setText(TexteSansMarque(C.TexteLabel));
    C.Label->setVisible(C.LabelVisible && !C.W->isHidden());
    AppliquerStyle(C); // before placing: a style sheet of its own changes its size
    PlacerLabel(C);
}

QPixmap Image(const QString& Dossier, const QString& Nom) {
    // An empty name gives a null pixmap without touching the disk.
    if (Nom.isEmpty()) return {};
    return QPixmap(CheminImage(Dossier, Nom));
}

void AfficherImageAnneau(PlatCtrl& C) {
    auto* l = qobject_cast<QLabel*>(C.W);
    if (!l) return;
    // An index outside the image list, such as -1, leaves the ring blank.
    if (C.Index >= 0 && C.Index < static_cast<int>(C.Images.size()))
        l->setPixmap(C.Images[C.Index]);
    else
        l->clear();
}

// Builds the record of one control from its widget's properties.
bool PreparerCtrl(PlatPanel& P, QWidget* w, PlatCtrl& C) {
    // Reads the record from the widget's dynamic properties. Switch and LED placeholders are
    // replaced before W is stored, so the record never points to the deleted placeholder.
    C.Id = w->property("ctrlId").toInt();
    C.Genre = PlatGenreDeNom(w->property("ctrlKind").toString());
    C.NomCallback = w->property("callback").toString().toStdString();
    if (C.Genre == PlatGenre::Interrupteur) w = Remplacer<PlatInterrupteur>(w);
    if (C.Genre == PlatGenre::Led) w = Remplacer<PlatLed>(w);
    C.W = w;
    QVariant mode = w->property("ctrlMode");
    if (mode.isValid()) C.Mode = mode.toInt();
    C.LabelPos = w->property("labelPos").toString();
    // Without "labelPos" the label goes above the control.
    if (C.LabelPos.isEmpty()) C.LabelPos = "top";
    QVariant lv = w->property("labelVisible");
    if (lv.isValid()) C.LabelVisible = lv.toBool();
    // A button's label is its own text; other kinds take "label", and a check box takes "label"
    // too when it has one, overriding its text.
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && EstBouton(C)) C.TexteLabel = b->text();
    QVariant lab = w->property("label");
    if (lab.isValid() && !EstBouton(C)) C.TexteLabel = lab.toString();
    if (C.Genre == PlatGenre::CaseACocher && lab.isValid()) C.TexteLabel = lab.toString();

    switch (C.Genre) {
    case PlatGenre::Bascule:
        if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setCheckable(true);
        break;
    case PlatGenre::BoutonImage: {
        auto* b = qobject_cast<QAbstractButton*>(w);
        if (!b) break;
        if (w->property("toggle").toBool()) b->setCheckable(true);
        QPixmap px = Image(P.Dossier, w->property("image").toString());
        if (!px.isNull()) {
            b->setIcon(QIcon(px));
            // The icon is sized to the button's size as loaded.
            b->setIconSize(b->size());
        }
        // The label of a picture button is drawn beside it, shown on demand.
        if (!b->text().isEmpty() && C.TexteLabel.isEmpty()) C.TexteLabel = b->text();
        b->setText(QString());
        break;
    }
    case PlatGenre::Anneau:
        if (auto* cb = qobject_cast<QComboBox*>(w)) {
            // Each item's data is the value at its position in "values", or its index when the
            // list is shorter. Example: items A, B, C with "10;20" get 10, 20 and 2.
            QStringList v = Liste(w->property("values"));
            for (int i = 0; i < cb->count(); ++i)
                cb->setItemData(i, i < v.size() ? v[i].toInt() : i);
        }
        break;
    case PlatGenre::AnneauImages: {
        QStringList im = Liste(w->property("images"));
        // There is one value per image; values beyond the image count are ignored.
        QStringList v = Liste(w->property("values"));
        for (int i = 0; i < im.size(); ++i) {
            C.Images.push_back(Image(P.Dossier, im[i]));
            C.Valeurs.push_back(i < v.size() ? v[i].toInt() : i);
        }
        if (auto* l = qobject_cast<QLabel*>(w)) l->setScaledContents(true);
        AfficherImageAnneau(C);
        break;
    }
    case PlatGenre::Image: {
        auto* l = qobject_cast<QLabel*>(w);
        QPixmap px = Image(P.Dossier, w->property("image").toString());
        if (l && !px.isNull()) {
            l->setPixmap(px);
            l->setScaledContents(true);
        }
        break;
    }
    case PlatGenre::Numerique:
        // Without keyboard tracking, valueChanged comes once per finished edit rather than on
        // every keystroke, so the commit connected in Brancher fires once.
        if (auto* sb = qobject_cast<QAbstractSpinBox*>(w)) sb->setKeyboardTracking(false);
        break;
    case PlatGenre::Glissiere:
        // Without tracking, valueChanged comes when the handle is released rather than throughout
        // the drag.
        if (auto* s = qobject_cast<QSlider*>(w)) s->setTracking(false);
        break;
    case PlatGenre::TexteMessage:
        if (w->property("segments").toBool()) {
            QFont f = PoliceSegments();
            // The segment font keeps the point size given in the .ui file.
            f.setPointSizeF(w->font().pointSizeF());
            w->setFont(f);
        }
        break;
    case PlatGenre::Led:
        if (auto* l = dynamic_cast<PlatLed*>(w)) {
            if (w->property("onColor").isValid())
                l->CouleurOn = QColor::fromRgb(w->property("onColor").toUInt() & 0xFFFFFF);
            if (w->property("offColor").isValid())
                l->CouleurOff = QColor::fromRgb(w->property("offColor").toUInt() & 0xFFFFFF);
        }
        break;
    default:
        break;
    }
    return true;
}

} // namespace

namespace {

// A picture ring is used like a ring: a left click steps to the next picture (after the
// last one comes the first again), the arrow keys step forward (down, right) or back (up,
// left) without wrapping; every step commits. Indicators and dimmed rings take nothing.
class FiltreAnneauImages : public QObject {
  public:
    // Keeps the handle and id and looks the record up on each event, so a discarded control stops
    // answering.
    FiltreAnneauImages(int h, int id, QObject* parent) : QObject(parent), Handle(h), Id(id) {}
    int Handle, Id;
    bool eventFilter(QObject* o, QEvent* ev) override {
        auto* w = qobject_cast<QWidget*>(o);
        // A disabled, that is dimmed, ring lets the event pass on untouched.
        if (!w || !w->isEnabled()) return false;
        int pas = 0;
        bool boucle = false;
        if (ev->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(ev)->button() == Qt::LeftButton) {
            w->setFocus(Qt::MouseFocusReason);
            pas = 1;
            boucle = true;
        } else if (ev->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent*>(ev)->key()) {
            case Qt::Key_Down:
            case Qt::Key_Right:
                pas = 1;
                break;
            case Qt::Key_Up:
            case Qt::Key_Left:
                pas = -1;
                break;
            default:
                return false;
            }
        } else {
            return false;
        }
        PlatCtrl* C = PlatUiCtrl(Handle, Id);
        // An indicator swallows the click or key without stepping.
        if (!C || C->Mode == VAL_INDICATOR) return true;
        const int n = static_cast<int>(C->Images.size());
        if (n == 0) return true;
        int i = C->Index + pas;
        if (boucle)
            i = ((i % n) + n) % n;
        else
            i = std::clamp(i, 0, n - 1);
        // A commit is queued only when the picture actually changes, so Down on the last image
        // does nothing.
        if (i != C->Index) {
            C->Index = i;
            AfficherImageAnneau(*C);
            PlatUiFile(Handle, Id, EVENT_COMMIT, 0, 0);
        }
        return true;
    }
};

void Brancher(int h, PlatCtrl& C) {
    QWidget* w = C.W;
    int id = C.Id;
    // The lambda captures the handle and id, not pointers, so a signal arriving after a discard is
    // dropped by PlatUiFile.
    auto commit = [h, id] { PlatUiFile(h, id, EVENT_COMMIT, 0, 0); };
    switch (C.Genre) {
    case PlatGenre::Commande:
    case PlatGenre::Bascule:
    case PlatGenre::BoutonImage:
    case PlatGenre::CaseACocher:
    case PlatGenre::Interrupteur:
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            QObject::connect(b, &QAbstractButton::clicked, commit);
        break;
    case PlatGenre::Anneau:
        if (auto* cb = qobject_cast<QComboBox*>(w))
            QObject::connect(cb, &QComboBox::activated, commit);
        break;
    case PlatGenre::Numerique:
        if (auto* sb = qobject_cast<QSpinBox*>(w))
            QObject::connect(sb, &QSpinBox::valueChanged, commit);
        else if (auto* db = qobject_cast<QDoubleSpinBox*>(w))
            QObject::connect(db, &QDoubleSpinBox::valueChanged, commit);
        break;
    case PlatGenre::Glissiere:
        if (auto* s = qobject_cast<QSlider*>(w))
            QObject::connect(s, &QSlider::valueChanged, commit);
        break;
    case PlatGenre::Chaine:
        if (auto* le = qobject_cast<QLineEdit*>(w))
            QObject::connect(le, &QLineEdit::editingFinished, [le, commit] {
                // editingFinished also fires on Enter or focus loss with nothing changed; the
                // modified flag filters those out and is reset so the next focus loss does not
                // commit again.
                if (!le->isModified()) return;
                le->setModified(false);
                commit();
            });
        break;
    case PlatGenre::AnneauImages:
        w->setFocusPolicy(Qt::StrongFocus);
        w->setCursor(Qt::PointingHandCursor);
        // The filter is parented to the widget, so it is destroyed with it.
        w->installEventFilter(new FiltreAnneauImages(h, id, w));
        break;
    case PlatGenre::Table:
        PlatUiTableBrancher(h, C);
        break;
    default:
        break;
    }
}

} // namespace

// Validates the parent, finds the folder and its cached files, builds the widget tree, checks
// control ids and names, and only then allocates a handle, so a failed load uses up no handle.
// Errors: no application or null name, or no folder, gives UIE_FICHIER_ABSENT; a repeated panel id
// or a bad tree gives UIE_FICHIER_INVALIDE; an unknown id gives UIE_PANEL_ABSENT.
int LoadPanel(int parent, const char* fichier, int panelId) {
    if (!QCoreApplication::instance() || !fichier) return UIE_FICHIER_ABSENT;
    LeFiltre();
    PlatPanel* parentP = nullptr;
    if (parent != 0) {
        parentP = PlatUiPanel(parent);
        if (!parentP) return UIE_HANDLE_INVALIDE;
    }
    QString dossier = DossierRessource(fichier);
    Etat::Ressource& r = Ressource(dossier);
    if (!r.Existe) return UIE_FICHIER_ABSENT;
    if (r.Invalides.count(panelId)) return UIE_FICHIER_INVALIDE;
    auto it = r.Panels.find(panelId);
    if (it == r.Panels.end()) return UIE_PANEL_ABSENT;

    Chargeur chargeur;
    // The buffer reads the cached bytes in place, read-only.
    QBuffer buf(&it->second);
    buf.open(QIODevice::ReadOnly);
    QWidget* w = chargeur.load(&buf, nullptr);
    if (!w) return UIE_FICHIER_INVALIDE;
    PlatUiTableColonnesRessource(w, it->second);

    auto P = std::make_unique<PlatPanel>();
    P->IdRessource = panelId;
    P->Dossier = dossier;
    P->NomCallback = w->property("callback").toString().toStdString();
    P->W = w;
    // Controls: every widget carrying a control id; ids must be unique in the panel.
    std::vector<QWidget*> ctrls;
    for (QWidget* c : w->findChildren<QWidget*>())
        if (c->property("ctrlId").isValid()) ctrls.push_back(c);
    for (QWidget* c : ctrls) {
        int id = c->property("ctrlId").toInt();
        // A control id must be positive and unique in the panel; otherwise the whole tree is
        // deleted, the record is dropped and nothing is registered.
        if (id <= 0 || P->Ctrls.count(id)) {
            std::fprintf(stderr, "panel %d of %s: control id %d invalid or repeated\n", panelId,
                         fichier, id);
            delete w;
            return UIE_FICHIER_INVALIDE;
        }
        PlatCtrl& C = P->Ctrls[id];
        PreparerCtrl(*P, c, C);
        if (C.Genre == PlatGenre::Inconnu)
            std::fprintf(stderr, "panel %d of %s: control %d has no known kind\n", panelId, fichier,
                         id);
    }
    // A callback name the program does not register is a fault of the resource or of the
    // program: say so (the control's events then go nowhere).
    if (!P->NomCallback.empty() && !PlatUiCallbackEnregistre(P->NomCallback))
        std::fprintf(stderr, "panel %d of %s: panel callback \"%s\" is not registered\n", panelId,
                     fichier, P->NomCallback.c_str());
    for (auto& [id, C] : P->Ctrls)
        if (!C.NomCallback.empty() && !PlatUiCallbackEnregistre(C.NomCallback))
            std::fprintf(stderr,
                         "panel %d of %s: callback \"%s\" of control %d is not registered\n",
                         panelId, fichier, C.NomCallback.c_str(), id);
    // The handle is taken only here, after every check has passed.
    int h = E().ProchainHandle++;
    P->Handle = h;
    P->Parent = parent;
    w->setProperty("platPanel", h);
    w->installEventFilter(new FiltrePanel(h, w));
    // Closing never deletes the widget; the panel filter refuses the close anyway.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    if (parentP) {
        // A child panel becomes a plain widget inside its parent's widget, with a filled
        // background, at the position read from the .ui file, since the loader keeps only the
        // size.
        QPoint pos = LirePosPanel(it->second);
        w->setParent(parentP->W);
        w->setWindowFlags(Qt::Widget);
        w->setAutoFillBackground(true);
        w->move(pos);
    } else {
        w->setWindowFlags(Qt::Window);
    }
    // Hidden until DisplayPanel.
    w->hide();
    // The reference stays valid after the move, since the map takes over the same object.
    PlatPanel& ref = *P;
    E().Panels[h] = std::move(P);
    // Labels, indicators and signals are set up only once the record is in the map, so events
    // raised from here on find the panel through PlatUiPanel.
    for (auto& [id, C] : ref.Ctrls) {
        AppliquerLabel(C);
        if (C.Mode == VAL_INDICATOR) MarquerIndicateur(C.W, true);
        Brancher(h, C);
    }
    return h;
}

// Creates an empty panel with no controls and no resource folder, placed through SetPanelPos,
// which also handles VAL_AUTO_CENTER. The only errors are a missing application and an invalid
// parent.
int NewPanel(int parent, const char* titre, int top, int left, int height, int width) {
    if (!QCoreApplication::instance()) return UIE_HANDLE_INVALIDE;
    LeFiltre();
    PlatPanel* parentP = nullptr;
    if (parent != 0) {
        parentP = PlatUiPanel(parent);
        if (!parentP) return UIE_HANDLE_INVALIDE;
    }
    auto* w = parentP ? new QWidget(parentP->W) : new QWidget;
    if (!parentP) w->setWindowFlags(Qt::Window);
    w->setAutoFillBackground(true);
    w->setWindowTitle(PlatDe1252(titre));
    // A width or height below 1 becomes 1.
    w->resize(std::max(1, width), std::max(1, height));
    w->hide();
    int h = E().ProchainHandle++;
    auto P = std::make_unique<PlatPanel>();
    P->Handle = h;
    P->Parent = parent;
    P->W = w;
    w->setProperty("platPanel", h);
    w->installEventFilter(new FiltrePanel(h, w));
    E().Panels[h] = std::move(P);
    SetPanelPos(h, top, left);
    return h;
}

namespace {

// Takes the panel's widgets out of the indicator set so it keeps no pointers to widgets about to
// be deleted.
void OterIndicateurs(PlatPanel& P) {
    for (auto& [id, c] : P.Ctrls)
        if (c.W) MarquerIndicateur(c.W, false);
}

// Removes every occurrence of the handle from the popup stack.
void OterPopup(int h) {
    auto& v = E().Popups;
    v.erase(std::remove(v.begin(), v.end(), h), v.end());
}

} // namespace

// A child panel is raised above its siblings; a window is activated unless PlatUiSansDialogues
// says otherwise. The panel always becomes the active one, even under a popup.
int DisplayPanel(int panel) {
    PlatPanel* P = PlatUiPanel(panel);
    if (!P) return UIE_HANDLE_INVALIDE;
    P->W->show();
    if (!P->W->isWindow())
        P->W->raise();
    else if (!PlatUiSansDialogues())
        P->W->activateWindow();
    Activer(panel);
    return 0;
}

// The record and handle stay valid. The panel leaves the popup stack, and if it or a panel inside
// it was active, activity moves to its parent or to the previous visible window.
int HidePanel(int panel) {
    PlatPanel* P = PlatUiPanel(panel);
    if (!P) return UIE_HANDLE_INVALIDE;
    P->W->hide();
    OterPopup(panel);
    if (E().Actif == panel || EstDescendant(E().Actif, panel))
        Activer(ActifApres(panel, P->Parent));
    return 0;
}

// Child panels are discarded first, recursively. The lookup is repeated afterwards and a panel
// already gone counts as success. Activity is handed on before the record is erased, since
// ActifApres still needs it, and the handle is then removed from the history.
int DiscardPanel(int panel) {
    PlatPanel* P = PlatUiPanel(panel);
    if (!P) return UIE_HANDLE_INVALIDE;
    // Children first: their widgets live inside this one.
    std::vector<int> enfants;
    for (auto& [h, p] : E().Panels)
        if (p->Parent == panel) enfants.push_back(h);
    for (int h : enfants)
        DiscardPanel(h);
    P = PlatUiPanel(panel);
    if (!P) return 0;
    OterIndicateurs(*P);
    OterPopup(panel);
    int parent = P->Parent;
    QWidget* w = P->W;
    const bool actif = E().Actif == panel;
    if (w) w->hide();
    if (actif) Activer(ActifApres(panel, parent));
    E().Panels.erase(panel);
    auto& a = E().Activations;
    a.erase(std::remove(a.begin(), a.end(), panel), a.end());
    if (w) {
        // Clearing the tag stops PanelDuWidget from mapping the dying widgets to the dead handle
        // while deletion is pending.
        w->setProperty("platPanel", QVariant());
        // Deleted later: the discard may come from inside one of its own signals.
        w->deleteLater();
    }
    return 0;
}

int GetActivePanel(void) {
    Etat& e = E();
    // A stale active handle reads as 0.
    return e.Actif && PlatUiPanel(e.Actif) ? e.Actif : 0;
}

// Like DisplayPanel but without showing the panel: it becomes active and is raised or activated.
int SetActivePanel(int panel) {
    PlatPanel* P = PlatUiPanel(panel);
    if (!P) return UIE_HANDLE_INVALIDE;
    Activer(panel);
    if (!P->W->isWindow())
        P->W->raise();
    else if (!PlatUiSansDialogues())
        P->W->activateWindow();
    return 0;
}

// VAL_AUTO_CENTER centres the panel in its parent's area (child panel) or in the primary screen's
// available area (window); other values are used as given. Example: a 400x300 window on an
// available area of 1920x1040 from (0, 0) is placed at (760, 370).
int SetPanelPos(int panel, int top, int left) {
    PlatPanel* P = PlatUiPanel(panel);
    if (!P) return UIE_HANDLE_INVALIDE;
    QWidget* w = P->W;
    QRect zone;
    if (!w->isWindow() && w->parentWidget())
        zone = QRect(QPoint(0, 0), w->parentWidget()->size());
    else if (QScreen* s = QGuiApplication::primaryScreen())
        zone = s->availableGeometry();
    int x = left == VAL_AUTO_CENTER ? zone.left() + (zone.width() - w->width()) / 2 : left;
    int y = top == VAL_AUTO_CENTER ? zone.top() + (zone.height() - w->height()) / 2 : top;
    // The position is the one of the panel's inside, without a window frame.
    if (w->isWindow())
        w->setGeometry(x, y, w->width(), w->height());
    else
        w->move(x, y);
    return 0;
}

// The panel is removed first so it appears once, then pushed on top of the stack and shown; from
// then on the global filter blocks every panel outside it.
int InstallPopup(int panel) {
    PlatPanel* P = PlatUiPanel(panel);
    if (!P) return UIE_HANDLE_INVALIDE;
    OterPopup(panel);
    E().Popups.push_back(panel);
    return DisplayPanel(panel);
}

// Panel 0 means the top popup, and an empty stack makes this a no-op. The handle leaves the stack
// even when its record is gone; the panel is hidden only when the record still exists.
int RemovePopup(int panel) {
    Etat& e = E();
    if (panel == 0) {
        if (e.Popups.empty()) return 0;
        panel = e.Popups.back();
    }
    PlatPanel* P = PlatUiPanel(panel);
    OterPopup(panel);
    if (P) HidePanel(panel);
    return 0;
}

// ---- shared with the other files of the panel layer -------------------------

void PlatUiMarquerIndicateur(PlatCtrl& C, bool Indicateur) {
    if (C.W) MarquerIndicateur(C.W, Indicateur);
}
void PlatUiAppliquerLabel(PlatCtrl& C) {
    AppliquerLabel(C);
}
void PlatUiAppliquerStyle(PlatCtrl& C) {
    AppliquerStyle(C);
}
void PlatUiAfficherImageAnneau(PlatCtrl& C) {
    AfficherImageAnneau(C);
}
bool PlatUiEstBouton(const PlatCtrl& C) {
    return EstBouton(C);
}
// The next LoadPanel rescans its folder; panels already loaded are unaffected.
void PlatUiViderCache() {
    E().Cache.clear();
}
// Counts both queues, including stale events that will be dropped when they are taken.
int PlatUiNbEvenementsEnAttente() {
    return static_cast<int>(E().ACallbacks.size() + E().Commits.size());
}
int PlatUiLancerCallbacks() {
    return LancerCallbacks();
}
bool PlatUiPrendreCommit(int* panel, int* control) {
    return PrendreCommit(panel, control);
}
void PlatUiInstallerFiltre() {
    LeFiltre();
}
