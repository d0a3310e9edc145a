// Driver of the in-process program tests (see ProgrammeEssai.h).
#include "ProgrammeEssai.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "DialogsTestUtil.h"
#include "FQ86.h"
#include "FZnxGen.h"
#include "PlatUi.h"
#include "PlatUiTest.h"
#include "PlatUtil.h"
#include "PlatUtilTest.h"
#include "Q86Ihm.h"

namespace fs = std::filesystem;

namespace progtest {

namespace {

// The folder of the running test executable; the build's "ui" and "Texts" folders are looked up
// beside it.
std::string DossierBuild() {
    return QCoreApplication::applicationDirPath().toStdString();
}

} // namespace

DossierProgramme::DossierProgramme(const std::vector<std::string>& TextesAbsents) {
    // Kept so that the destructor can go back there, since a test or the program may change the
    // current directory meanwhile.
    avant_ = fs::current_path().string();
    char modele[] = "/tmp/qv860-programme-XXXXXX";
    char* d = mkdtemp(modele);
    chemin_ = d ? d : "/tmp/qv860-programme";
    const fs::path build = DossierBuild();
    // One link for all of "ui", so the program reads the build's panels as they are.
    fs::create_directory_symlink(build / "ui", fs::path(chemin_) / "ui");
    // Texts is a folder of its own, so that a test can drop or replace files in it.
    fs::create_directory(fs::path(chemin_) / "Texts");
    // Each build text gets a link of its own, except the names in TextesAbsents: with
    // {"Q86_Labels_EN.gentxt"} that one name is missing, and a test can put something else there.
    for (const auto& f : fs::directory_iterator(build / "Texts")) {
        const std::string nom = f.path().filename().string();
        if (std::find(TextesAbsents.begin(), TextesAbsents.end(), nom) != TextesAbsents.end())
            continue;
        fs::create_symlink(f.path(), fs::path(chemin_) / "Texts" / nom);
    }
    // From here on the program's folder lookups answer chemin_, until the destructor passes
    // nullptr.
    PlatUtilTestDossierProgramme(chemin_.c_str());
}

DossierProgramme::~DossierProgramme() {
    // The hook is cleared and the directory restored before the folder goes. The error_code keeps
    // a failed removal from throwing out of a destructor.
    PlatUtilTestDossierProgramme(nullptr);
    SetDir(avant_.c_str());
    std::error_code e;
    fs::remove_all(chemin_, e);
}

std::string DossierProgramme::Lire(const std::string& Nom) const {
    std::ifstream f(fs::path(chemin_) / Nom, std::ios::binary);
    // An absent or unreadable file gives an empty string, because the failed stream yields an
    // empty range.
    return std::string(std::istreambuf_iterator<char>(f), {});
}

bool DossierProgramme::Existe(const std::string& Nom) const {
    return fs::exists(fs::path(chemin_) / Nom);
}

void DossierProgramme::Ecrire(const std::string& Nom, const std::string& Octets) const {
    const fs::path p = fs::path(chemin_) / Nom;
    // Parent folders are made first, so "Chronos/Chrono.q86tps" can be written into a fresh
    // folder.
    fs::create_directories(p.parent_path());
    std::error_code e;
    fs::remove(p, e); // a link into the build's folder is replaced, never written through
    std::ofstream f(p, std::ios::binary);
    f << Octets;
}

void DossierProgramme::EcrireConfig(const std::vector<unsigned char>& Octets) const {
    // The bytes are copied one for one: {0, 1, 1} gives a three-byte file.
    Ecrire("QV-860_V6-0.q86cnf", std::string(Octets.begin(), Octets.end()));
}

void DossierProgramme::EcrireTexte(const std::string& Nom, const std::string& Octets) const {
    Ecrire("Texts/" + Nom, Octets);
}

void DossierProgramme::EcrirePorts(const std::vector<std::string>& Devices) const {
    std::string t;
    // One device per line, each ending in "\n"; an empty list writes an empty file.
    for (const std::string& d : Devices)
        t += d + "\n";
    Ecrire("Settings/ports.txt", t);
}

// ---- panels ------------------------------------------------------------------------------

namespace {

// Visible panels: (handle, resource name).
std::vector<std::pair<int, std::string>> PanelsVisibles() {
    std::vector<std::pair<int, std::string>> v;
    for (QWidget* w : QApplication::allWidgets()) {
        QVariant h = w->property("platPanel");
        // Only widgets carrying the "platPanel" property count, and only while visible.
        if (!h.isValid() || !w->isVisible()) continue;
        v.emplace_back(h.toInt(), w->objectName().toStdString());
    }
    // Sorting by handle puts the pairs in ascending handle order, which Panel relies on.
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

int Panel(const char* Nom) {
    int trouve = 0;
    // The last match wins, so the answer is the highest handle of that name; it stays 0 when none
    // is shown.
    for (const auto& [h, n] : PanelsVisibles())
        if (n == Nom) trouve = h;
    return trouve;
}

bool Cliquer(const char* NomPanel, int Ctrl) {
    return Cliquer(Panel(NomPanel), Ctrl);
}

bool CliquerFond(const char* Nom, int x, int y) {
    int P = Panel(Nom);
    if (P <= 0) return false;
    QTest::mouseClick(PlatUiTestPanel(P), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    return true;
}

bool FermerPanel(const char* Nom) {
    int P = Panel(Nom);
    if (P <= 0) return false;
    // Closed as through the window's close box.
    PlatUiTestPanel(P)->close();
    return true;
}

bool Photo(const char* NomPanel, const char* Fichier) {
    int P = Panel(NomPanel);
    if (P <= 0) return false;
    QString d = DossierPhotos();
    QWidget* w = PlatUiTestPanel(P);
    // A child panel is drawn with the window around it, as the user sees it.
    while (w->parentWidget())
        w = w->parentWidget();
    return w->grab().save(d + "/" + Fichier + ".png");
}

std::string Texte(int P, int Ctrl) {
    return dlgtest::Texte(P, Ctrl);
}

bool RepondreErreur(BoiteErreur* Vue, int Bouton, const char* Fichier) {
    int e = Panel("FZNX_ERR");
    if (e <= 0) return false;
    // The box is read before the click, because the click may close it.
    if (Vue) {
        Vue->Titre = Texte(e, FZNX_ERR_TITRE);
        Vue->Texte = Texte(e, FZNX_ERR_TXT);
        QWidget* bp = PlatUiTestCtrl(e, FZNX_ERR_BP);
        Vue->Deuxieme = bp && bp->isVisible();
        Vue->Bouton = Texte(e, FZNX_ERR_VALIDER);
    }
    if (Fichier) Photo("FZNX_ERR", Fichier);
    return Cliquer(e, Bouton);
}

// ---- scenario ------------------------------------------------------------------------------

Scenario::Scenario(int GardeSecondes) : garde_(GardeSecondes) {}

void Scenario::Etape(std::string Nom, Action A) {
    etapes_.push_back({std::move(Nom), std::move(A)});
}

void Scenario::Repos(double Secondes) {
    Etape("rest", [this, Secondes] {
        // The tick timer stops and restarts 5 ms ticks after the pause: Repos(0.5) waits 500 ms.
        // The step returns true at once, so the next step is tried after the rest.
        tic_->stop();
        QTimer::singleShot(static_cast<int>(Secondes * 1000), [this] { tic_->start(5); });
        return true;
    });
}

std::string Scenario::Restante() const {
    // suivante_ is used as an index only while steps remain.
    return Termine() ? std::string() : etapes_[suivante_].Nom;
}

int Scenario::Vus(const char* Nom) const {
    // Each panel handle is journaled once, on the tick it is first seen. A panel shown again under
    // a new handle counts again.
    return static_cast<int>(std::count(journal_.begin(), journal_.end(), Nom));
}

void Scenario::Tick() {
    // New panels are journaled before the step runs, so a step calling Vus already counts the
    // panels shown on this tick.
    for (const auto& [h, n] : PanelsVisibles())
        if (std::find(connus_.begin(), connus_.end(), h) == connus_.end()) {
            connus_.push_back(h);
            journal_.push_back(n);
        }
    // At most one step advances per tick.
    if (!Termine() && etapes_[suivante_].A()) ++suivante_;
}

int Scenario::Lancer() {
    QTimer tic;
    // tic_ points at this local timer only while Q86Main runs, which is when Repos steps use it.
    tic_ = &tic;
    QObject::connect(&tic, &QTimer::timeout, [this] { Tick(); });
    tic.start(5);
    QTimer garde;
    garde.setSingleShot(true);
    QObject::connect(&garde, &QTimer::timeout, [this] {
        std::fprintf(stderr, "watchdog: the program did not end; waiting at step \"%s\"\n",
                     Restante().c_str());
        std::fflush(stderr);
        // _Exit ends the whole test process at once with code 3, without running destructors, when
        // Q86Main has not returned within garde_ seconds.
        std::_Exit(3);
    });
    garde.start(garde_ * 1000);
    char nom[] = "qv860";
    char* argv[] = {nom, nullptr};
    // Both timers fire from within Q86Main, because the steps are played from the event loop while
    // it runs.
    int r = Q86Main(1, argv);
    tic_ = nullptr;
    return r;
}

void EtapesConnexion(Scenario& S, std::function<void(int Dialogue)> AuDialogue) {
    S.Etape("main window", [] { return Panel("FQ86") > 0; });
    S.Etape("connect toggle", [] { return Cliquer("FQ86", FQ86_BP_ON); });
    S.Etape("free ports", [] { return Cliquer("FQ86_CON", FQ86_CON_LIBRE); });
    S.Etape("one port listed, connect", [AuDialogue] {
        int p = Panel("FQ86_CON"), n = 0;
        // This waits while the wait box of the rescan shows, and until exactly one port is listed.
        if (p <= 0 || Panel("FZNX_WAIT") > 0) return false;
        GetNumListItems(p, FQ86_CON_PORT, &n);
        if (n != 1) return false;
        if (AuDialogue) AuDialogue(p);
        return Cliquer(p, FQ86_CON_BP_OK);
    });
    S.Etape("connection ended", [] { return Panel("FQ86_CON") == 0 && Panel("FZNX_WAIT") == 0; });
}

} // namespace progtest
