// The shared test kit (see Essai.h).
#include "Essai.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "GenTxt.h"
#include "PlatPortsCom.h"
#include "PlatTexte.h"
#include "PlatUi.h"
#include "PlatUiTest.h"
#include "PlatUtil.h"
#include "ZtCom.h"
#include "ZtComDonnees.h"
#include "ZtComGere.h"

namespace {

// Real seconds, whatever speed the program's clock runs at.
double Maintenant() {
    // Initialised once, by the lambda, on the first call; only differences between readings are
    // used, so the starting point does not matter.
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

} // namespace

// ---- event pump --------------------------------------------------------------------

bool Pomper(const std::function<bool()>& Condition, double Garde) {
    // The condition is checked before the deadline, so it succeeds at once when already true, even
    // with a guard of 0. Between checks, pending events run and the loop sleeps 0.5 ms.
    const double fin = Maintenant() + Garde;
    while (!Condition()) {
        if (Maintenant() > fin) return false;
        ProcessSystemEvents();
        usleep(500);
    }
    return true;
}

// Same loop without processing events, so nothing queued in the event loop runs while it waits.
bool AttendreSansEvenements(const std::function<bool()>& Condition, double Garde) {
    const double fin = Maintenant() + Garde;
    while (!Condition()) {
        if (Maintenant() > fin) return false;
        usleep(500);
    }
    return true;
}

// The timer fires only while events are processed. _Exit ends the process with status 3 without
// running destructors or exit handlers. 60 seconds gives 60000 ms.
ChienDeGarde::ChienDeGarde(int Secondes) {
    t_.setSingleShot(true);
    QObject::connect(&t_, &QTimer::timeout, [] {
        std::fprintf(stderr, "watchdog: a modal loop did not end, giving up\n");
        std::fflush(stderr);
        std::_Exit(3);
    });
    t_.start(Secondes * 1000);
}

// The action is polled every 5 ms from the event loop until it returns true. fait_ stops it from
// running again if a timeout is already queued when it succeeds.
Planifie::Planifie(std::function<bool()> Action) : action_(std::move(Action)) {
    QObject::connect(&t_, &QTimer::timeout, [this] {
        if (fait_) return;
        if (action_()) {
            fait_ = true;
            t_.stop();
        }
    });
    t_.start(5);
}

// The clock speed set here holds until destruction puts back the normal rate of 1.0.
HorlogeRapide::HorlogeRapide(double Facteur) {
    PlatTestVitesseHorloge(Facteur);
}

HorlogeRapide::~HorlogeRapide() {
    PlatTestVitesseHorloge(1.0);
}

// ---- clicks, typing, what controls show ------------------------------------------------

bool Cliquer(int Panel, int Ctrl) {
    QWidget* w = PlatUiTestCtrl(Panel, Ctrl);
    // A hidden or disabled control cannot be clicked by a user, so the result is false and nothing
    // is sent.
    if (!w || !w->isVisible() || !w->isEnabled()) return false;
    CliquerWidget(w);
    return true;
}

void CliquerWidget(QWidget* W) {
    if (W) QTest::mouseClick(W, Qt::LeftButton, Qt::NoModifier, W->rect().center());
}

void CliquerWidget(QWidget* W, int x, int y) {
    if (W) QTest::mouseClick(W, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
}

bool Taper(int Panel, int Ctrl, const char* Texte) {
    QWidget* w = PlatUiTestCtrl(Panel, Ctrl);
    if (!w) return false;
    w->setFocus();
    // Ctrl+A selects the current content so the typed text replaces it. The text is converted from
    // the 1252 encoding before typing, and Return commits it.
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, PlatDe1252(Texte));
    QTest::keyClick(w, Qt::Key_Return);
    return true;
}

std::string TexteAffiche(int Panel, int Ctrl) {
    QWidget* w = PlatUiTestCtrl(Panel, Ctrl);
    QString t;
    // Labels, line edits and plain text edits give their text. Any other widget, or no widget,
    // gives an empty string.
    if (auto* l = qobject_cast<QLabel*>(w))
        t = l->text();
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        t = e->text();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        t = p->toPlainText();
    else if (qobject_cast<QAbstractButton*>(w)) {
        // A button shows its shortcut mark as Qt's mnemonic: the label as set.
        char lab[256] = "";
        GetCtrlAttribute(Panel, Ctrl, ATTR_LABEL_TEXT, lab);
        return lab;
    }
    return PlatVers1252(t).toStdString();
}

int Attr(int Panel, int Ctrl, int Attribut) {
    // The sentinel -12345 stays in v when the call does not write it.
    int v = -12345;
    GetCtrlAttribute(Panel, Ctrl, Attribut, &v);
    return v;
}

double AttrD(int Panel, int Ctrl, int Attribut) {
    double v = -12345;
    GetCtrlAttribute(Panel, Ctrl, Attribut, &v);
    return v;
}

int AttrPanel(int Panel, int Attribut) {
    int v = -12345;
    GetPanelAttribute(Panel, Attribut, &v);
    return v;
}

// ---- screenshots ---------------------------------------------------------------------

QString DossierPhotos() {
    // QV860_SCREENSHOTS wins; otherwise the folder is screenshots beside the executable's folder.
    // It is created if missing.
    QString d = qEnvironmentVariable("QV860_SCREENSHOTS",
                                     QCoreApplication::applicationDirPath() + "/../screenshots");
    QDir().mkpath(d);
    return QDir::cleanPath(d);
}

bool Photo(QWidget* W, const char* Nom) {
    if (!W) return false;
    // Pending draws run first so the grab shows the current state.
    ProcessDrawEvents();
    return W->grab().save(DossierPhotos() + "/" + Nom + ".png");
}

bool Photo(int Panel, const char* Nom) {
    return Photo(PlatUiTestPanel(Panel), Nom);
}

// ---- the link record -------------------------------------------------------------------

void RemettreLien() {
    // Every link record is zeroed before ZtComValDef and ZtComRaz apply defaults, so nothing from
    // an earlier test survives.
    std::memset(&ZtComG, 0, sizeof ZtComG);
    std::memset(&ZtCrG, 0, sizeof ZtCrG);
    std::memset(&ZtQ86CrG, 0, sizeof ZtQ86CrG);
    std::memset(&ZtQ62CrG, 0, sizeof ZtQ62CrG);
    std::memset(&ZtChrItQ62G, 0, sizeof ZtChrItQ62G);
    ZtComValDef(&ZtComG);
    ZtComRaz(&ZtComG, &ZtCrG);
    ZtComErreurG = 0;
    ZtComAckAttenduG = 0;
    ZtComVitesseCouranteG = 0;
    ZtComTitreErreurG[0] = ZtComTexteErreurG[0] = '\0';
}

void ChargerMessagesDeTest() {
    // Each message becomes "M" plus its index so a test can tell which one showed. The %% keeps a
    // literal %d in the two texts that take a port number.
    for (int i = 0; i < GEN_NB_MESCOM; ++i)
        std::snprintf(GMesComG[i], sizeof GMesComG[i], "M%d", i);
    std::snprintf(GMesComG[GEN_MESCOM_PORT_NON_OUVERT], sizeof GMesComG[GEN_MESCOM_PORT_NON_OUVERT],
                  "port %%d not opened");
    std::snprintf(GMesComG[GEN_MESCOM_SANS_REPONSE], sizeof GMesComG[GEN_MESCOM_SANS_REPONSE],
                  "no answer on port %%d");
}

std::vector<std::string> Textes(const std::vector<std::string>& Trames) {
    std::vector<std::string> t;
    for (const std::string& f : Trames) {
        // A leading '#' and everything from the first tab on are dropped; for example,
        // "#ABC\t1A2B\r\n" gives "ABC".
        std::string s = f.rfind('#', 0) == 0 ? f.substr(1) : f;
        std::size_t tab = s.find('\t');
        if (tab != std::string::npos) s.erase(tab);
        t.push_back(s);
    }
    return t;
}

std::string LigneAvecChecksum(const std::string& Message) {
    char somme[8];
    // The checksum is appended after a tab as four upper-case hex digits, then CR LF; for example,
    // 0x1F gives "\t001F\r\n", which fills the 8-byte buffer exactly.
    std::snprintf(somme, sizeof somme, "\t%04X\r\n", sim::Checksum(Message));
    return Message + somme;
}

// ---- the desktop --------------------------------------------------------------------------

bool EcrireOuvreur(const QString& Dossier, const QString& Journal, int Code) {
    // Writes a shell script named xdg-open in Dossier. It stores its first argument in Journal and
    // exits with Code. Only the owner can read, write and run it.
    QFile s(Dossier + "/xdg-open");
    if (!s.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    s.write(
        QString("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n").arg(Journal).arg(Code).toUtf8());
    s.close();
    return s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool EcrireOuvreur(const QString& Dossier, const QString& Journal, int Code, double Secondes) {
    QFile s(Dossier + "/xdg-open");
    if (!s.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // This variant also writes its process id to Journal.pid, sleeps Secondes (three decimals) and
    // then creates Journal.fin. A test can thus see the opener start, run and end.
    s.write(QString("#!/bin/sh\necho $$ > '%1.pid'\nprintf '%s' \"$1\" > '%1'\nsleep %3\n"
                    ": > '%1.fin'\nexit %2\n")
                .arg(Journal)
                .arg(Code)
                .arg(Secondes, 0, 'f', 3)
                .toUtf8());
    s.close();
    return s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// ---- the simulated chronometer -----------------------------------------------------------

void DemarrerSimulateur(std::unique_ptr<sim::SimPty>& Sim, sim::Config Config) {
    Sim = std::make_unique<sim::SimPty>(std::move(Config));
    // A failed ASSERT returns only from this helper; Demarrer checks HasFatalFailure to notice it.
    ASSERT_TRUE(Sim->Demarrer());
    const char* device = Sim->CheminEsclave().c_str();
    // The simulator's device is registered as an extra port, and its port number is looked up from
    // it.
    PlatPortsDefinirExtra(&device, 1);
    ZtComG.Port = PlatPortDuDevice(device);
    ASSERT_GT(ZtComG.Port, 0);
    ZtComG.Vitesse = 9600;
}

bool ChronoSimule::Demarrer(sim::Config Config) {
    Arreter();
    // The system port list is turned off while the simulator runs; Arreter turns it back on.
    PlatPortsListeSysteme(0);
    DemarrerSimulateur(sim_, std::move(Config));
    port_ = sim_ ? ZtComG.Port : 0;
    return !::testing::Test::HasFatalFailure() && port_ > 0;
}

bool ChronoSimule::Connecter(int Type, sim::Config Config) {
    if (!Demarrer(std::move(Config))) return false;
    // Opening must succeed, keep the requested type and leave no link error. The recorded frames
    // are then cleared so only later traffic is seen.
    if (ZtComOuvrir(Type) != 0 || ZtComG.TypeCom != Type || ZtComErreur() != 0) return false;
    sim_->EffacerTrames();
    return true;
}

void ChronoSimule::Arreter() {
    // The link is closed before the simulator stops, then the extra port is removed and the system
    // list restored.
    if (!sim_) return;
    ZtComQuitter();
    ZtComDeplanter();
    sim_->Arreter();
    sim_.reset();
    port_ = 0;
    PlatPortsDefinirExtra(nullptr, 0);
    PlatPortsListeSysteme(1);
}

std::vector<std::string> ChronoSimule::TextesRecus() const {
    return sim_ ? Textes(sim_->Trames()) : std::vector<std::string>{};
}

// ---- printers ---------------------------------------------------------------------------

void PrintTo(const ZtChrTime& t, std::ostream* os) {
    char b[96];
    // The fraction prints as five digits; for example, 1:02:03 with fraction 42 on day 0 prints
    // "01:02:03.00042 day 0".
    std::snprintf(b, sizeof b, "%02d:%02d:%02d.%05d day %d", t.Heure, t.Minute, t.Seconde,
                  t.Fraction, t.NbJours);
    *os << b;
}

void PrintTo(const ZtChrChrono& r, std::ostream* os) {
    // Printable ASCII prints as is, any other byte as \x and two hex digits; for example, '\0'
    // gives "\x00".
    auto car = [](char c) {
        if (c >= 0x20 && c < 0x7F) return std::string(1, c);
        char h[8];
        std::snprintf(h, sizeof h, "\\x%02X", static_cast<unsigned char>(c));
        return std::string(h);
    };
    *os << "{Num " << r.Num << ", NumTemps " << r.NumTemps << ", " << car(r.Type) << car(r.Etat)
        << " channel " << car(r.Canal[0]) << car(r.Canal[1]) << ", ";
    PrintTo(r.Temps, os);
    *os << "}";
}
