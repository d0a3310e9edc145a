// The whole program run in-process with a simulated chronometer on a pseudo-terminal, as
// a user drives it: a program folder of its own, the chronometer listed as its only port,
// steps that connect, send results from the chronometer, wait for what the windows show,
// and read the time table of the main window and the race table of the race window.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "DialogsTestUtil.h"
#include "FQ86.h"
#include "FQ86Race.h"
#include "FZnxGen.h"
#include "LinkFixture.h"
#include "PlatPortsCom.h"
#include "PlatUi.h"
#include "PlatUiTest.h"
#include "ProgrammeEssai.h"
#include "Q86Ihm.h"
#include "Q86Race.h"
#include "SimPty.h"
#include "ZtChrono.h"
#include "ZtComDonnees.h"
#include "ZtModeles.h"

namespace e2e {

using progtest::Scenario;

// A step that waits for Cond with a guard of its own: past it the step records a failure
// naming what it waited for and lets the scenario go on, so that the run still ends
// through the steps behind it.
inline Scenario::Action Jusqua(std::string Quoi, std::function<bool()> Cond, double Garde = 20.0) {
    auto Debut = std::make_shared<double>(-1.0);
    return [=] {
        if (*Debut < 0) *Debut = Timer();
        if (Cond()) return true;
        if (Timer() - *Debut < Garde) return false;
        ADD_FAILURE() << "gave up waiting for: " << Quoi;
        return true;
    };
}

// The bytes of a file, "" when it cannot be read.
inline std::string LireFichier(const std::string& Chemin) {
    std::ifstream f(Chemin, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// No panel of the program is busy: no wait box, no dialog over the main window.
inline bool AuRepos() {
    return progtest::Panel("FZNX_WAIT") == 0 && progtest::Panel("FZNX_POPUP") == 0 &&
           progtest::Panel("FQ86_CON") == 0;
}

// The rows of a table as it shows them, from row 1 down, Colonnes cells each.
inline std::vector<std::vector<std::string>> Table(int Panel, int Ctrl, int Colonnes,
                                                   int Lignes = -1) {
    std::vector<std::vector<std::string>> t;
    int n = 0;
    if (Panel <= 0) return t;
    GetNumTableRows(Panel, Ctrl, &n);
    if (Lignes >= 0 && Lignes < n) n = Lignes;
    for (int r = 1; r <= n; ++r) {
        std::vector<std::string> l;
        for (int c = 1; c <= Colonnes; ++c) {
            char v[256] = "";
            GetTableCellVal(Panel, Ctrl, MakePoint(c, r), v);
            l.push_back(v);
        }
        t.push_back(l);
    }
    return t;
}

// The time table of the main window: the rows of the time list (the two empty rows at
// its end left out).
inline std::vector<std::vector<std::string>> ListeTemps() {
    return Table(Q86FIhmG, FQ86_MTAB, 4, ChrG.Nb);
}

// The race table of the race window, its nine columns.
inline std::vector<std::vector<std::string>> TableCourse() {
    return Table(Q86RaceFenG, FQ86R_TAB, 9);
}

// The rows of a table joined into one text per row ("a|b|c"), trailing empty cells cut.
inline std::vector<std::string> Joindre(const std::vector<std::vector<std::string>>& T) {
    std::vector<std::string> v;
    for (const auto& l : T) {
        std::size_t n = l.size();
        while (n > 0 && l[n - 1].empty())
            --n;
        std::string s;
        for (std::size_t i = 0; i < n; ++i)
            s += (i ? "|" : "") + l[i];
        v.push_back(s);
    }
    return v;
}

// Picks an item of a ring of a shown panel with the keyboard, as a user does; false while
// the ring is hidden or dimmed.
inline bool Choisir(const char* NomPanel, int Ring, int Valeur) {
    auto* cb = qobject_cast<QComboBox*>(PlatUiTestCtrl(progtest::Panel(NomPanel), Ring));
    if (!cb || !cb->isVisible() || !cb->isEnabled()) return false;
    const int Cible = cb->findData(Valeur);
    if (Cible < 0) return false;
    cb->setFocus();
    while (cb->currentIndex() < Cible)
        QTest::keyClick(cb, Qt::Key_Down);
    while (cb->currentIndex() > Cible)
        QTest::keyClick(cb, Qt::Key_Up);
    return true;
}

// A fake desktop opener first on the PATH, and a temporary folder of its own for the
// print files (no runtime folder): what the program asks to show is written to a journal.
// Given a time, it runs the viewer itself in the foreground for that long, as under a
// plain window manager, then ends with Code.
class FauxVisionneur {
  public:
    explicit FauxVisionneur(int Code = 0, double Secondes = 0) {
        ancienPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        ancienTmp_ = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
        ancienRun_ = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
        unsetenv("XDG_RUNTIME_DIR");
        QDir(dir_.path()).mkpath("bin");
        QDir(dir_.path()).mkpath("tmp");
        journal_ = dir_.filePath("ouvert.log");
        if (Secondes > 0)
            dlgtest::EcrireOuvreur(dir_.filePath("bin"), journal_, Code, Secondes);
        else
            dlgtest::EcrireOuvreur(dir_.filePath("bin"), journal_, Code);
        setenv("PATH", (dir_.filePath("bin").toStdString() + ":" + ancienPath_).c_str(), 1);
        setenv("TMPDIR", dir_.filePath("tmp").toStdString().c_str(), 1);
    }
    ~FauxVisionneur() {
        setenv("PATH", ancienPath_.c_str(), 1);
        if (ancienTmp_.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", ancienTmp_.c_str(), 1);
        if (!ancienRun_.empty()) setenv("XDG_RUNTIME_DIR", ancienRun_.c_str(), 1);
    }
    // The file the viewer was last asked to show, "" when none.
    std::string Ouvert() const {
        QFile f(journal_);
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "";
    }
    // The viewer run in the foreground has been closed (its opener is about to end).
    bool Ferme() const { return QFile::exists(journal_ + ".fin"); }
    // Its opener has gone for good: ended and reaped by the program, no zombie left.
    bool Parti() const {
        QFile f(journal_ + ".pid");
        if (!f.open(QIODevice::ReadOnly)) return false;
        const QString Pid = QString::fromUtf8(f.readAll().trimmed());
        return !Pid.isEmpty() && !QFile::exists("/proc/" + Pid);
    }
    // The temporary folder's path of a file the program writes there.
    std::string Temp(const char* Nom) const {
        return dir_.filePath(QString("tmp/qv860-%1/%2").arg(geteuid()).arg(Nom)).toStdString();
    }

  private:
    QTemporaryDir dir_;
    QString journal_;
    std::string ancienPath_, ancienTmp_, ancienRun_;
};

// A program folder and a simulated QV-860 of an edition and a mode, listed as the only
// port of the connection dialog, the language already chosen (English).
class Banc : public ::testing::Test {
  protected:
    // While it lives, the connection dialog lists the ports of Settings/ports.txt only.
    struct PortsDuDossier {
        PortsDuDossier() {
            PlatPortsListeSysteme(0);
            PlatPortsDefinirExtra(nullptr, 0);
        }
        ~PortsDuDossier() { PlatPortsListeSysteme(1); }
    };

    void SetUp() override { PlatUiTestMessages().clear(); }

    void Demarrer(const char* Edition, int Mode, std::vector<std::string> Memoire = {},
                  std::vector<std::pair<int, std::string>> Parametres = {}) {
        sim::Config c;
        c.NumSerie = sim::NumSerieEdition(Edition);
        c.Mode = Mode;
        c.Memoire = std::move(Memoire);
        c.Parametres = std::move(Parametres);
        mode_ = Mode;
        sim_ = std::make_unique<sim::SimPty>(std::move(c));
        ASSERT_TRUE(sim_->Demarrer());
        d_.EcrirePorts({sim_->CheminEsclave()});
        d_.EcrireConfig({0, 1, 1});
    }

    // Connects through the dialog, then waits for the reads after connecting.
    void Connecter(Scenario& s) {
        progtest::EtapesConnexion(s);
        s.Etape("connected", Jusqua("the link open in the chronometer's mode", [this] {
                    return ZtComG.TypeCom == 2 && ZtComG.Mode == mode_ && AuRepos();
                }));
    }

    // A step that sends lines from the chronometer, then a step that waits until the
    // program has decoded them all: a memory count sent behind them is in the link record.
    void Envoyer(Scenario& s, std::vector<std::string> Lignes) {
        const int Marque = 100 + ++marques_;
        s.Etape("chronometer sends", [this, Lignes, Marque] {
            for (const std::string& l : Lignes)
                sim_->Envoyer(l);
            sim_->Envoyer("&P 038 " + std::to_string(Marque));
            return true;
        });
        s.Etape("lines decoded", Jusqua("the lines sent decoded", [Marque] {
                    return ZtComG.ZtComParam.MemoireUtilisee == Marque;
                }));
    }

    // Clicks a control once it can be clicked.
    static Scenario::Action Clic(const char* Panel, int Ctrl) {
        return [=] { return progtest::Cliquer(Panel, Ctrl); };
    }
    // Answers the question box with Bouton once it shows.
    static Scenario::Action Repondre(int Bouton) { return Clic("FZNX_POPUP", Bouton); }

    // The frames the chronometer received so far, as texts.
    std::vector<std::string> Recus() const { return Textes(sim_->Trames()); }

    static void Fermer(Scenario& s) {
        s.Etape("close box", [] { return progtest::FermerPanel("FQ86"); });
    }

    PortsDuDossier ports_;
    progtest::DossierProgramme d_;
    std::unique_ptr<sim::SimPty> sim_; // stopped before the ports are put back
    int mode_ = 0;
    int marques_ = 0;
};

// A case of a test run in each of the program's languages: its code, which names the case,
// and its number in the configuration.
struct CasLangue {
    const char* Code;
    unsigned char Langue;
};

inline void PrintTo(const CasLangue& c, std::ostream* os) {
    *os << c.Code;
}

inline constexpr CasLangue kLangues[] = {{"EN", 0}, {"FR", 1}, {"DT", 2}, {"IT", 3}};

inline std::string NomDeLangue(const ::testing::TestParamInfo<CasLangue>& i) {
    return i.param.Code;
}

// A result line of the link without checksum: code, time number, number, time.
inline std::string Resultat(const char* Code, int NumTemps, int Num, const char* Temps) {
    char l[64];
    std::snprintf(l, sizeof l, "%s %04d %04d   %s", Code, NumTemps, Num, Temps);
    return l;
}

} // namespace e2e
