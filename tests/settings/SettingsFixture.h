// Shared set-up of the settings page tests: the real main window loaded off screen as the
// parent of the three pages, the texts of a language, the simulated chronometer on a
// pseudo-terminal (from the link tests' fixture) and helpers to click, type and look.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "DialogsTestUtil.h"
#include "FQ86.h"
#include "FZnxGen.h"
#include "GenTxt.h"
#include "LinkFixture.h"
#include "PlatUi.h"
#include "PlatUiTest.h"
#include "Q86Com.h"
#include "Q86Ihm.h"
#include "Q86Param.h"
#include "Q86Txt.h"
#include "ZnxGen.h"
#include "ZtModeles.h"

namespace reglages {

// Edition names as the simulator takes them, by edition number.
inline const char* const kNomsEditions[ZT_NB_EDITIONS] = {
    "JUMPING", "WINTER", "CIRCUIT", "INDUSTRY", "RALLY", "ATHLETICS", "SWIMMING", "PILOT"};

// Texts of one language: the label table entries and the settings table entries the
// pages use, by index.
struct Langue {
    const char* Code;
    std::vector<std::pair<int, const char*>> Labels;
    std::vector<std::pair<int, const char*>> LabSet;
};

inline const Langue& Anglais() {
    static const Langue L{"EN",
                          {{Q86_LABEL_QUITTER, "QUIT"}, {Q86_LABEL_LIRE, "Read"}},
                          {{Q86_LABSET_SYNCHRONISATION, "Synchro"},
                           {Q86_LABSET_ETAT, "Status"},
                           {Q86_LABSET_PARAMETRES, "Parameters"},
                           {Q86_LABSET_DATE, "Date"},
                           {Q86_LABSET_HEURE, "Time"},
                           {Q86_LABSET_CHAMP_HEURE, "Hour"},
                           {Q86_LABSET_CHAMP_MINUTE, "Min"},
                           {Q86_LABSET_CHAMP_JOUR, "Day"},
                           {Q86_LABSET_CHAMP_MOIS, "Month"},
                           {Q86_LABSET_CHAMP_ANNEE, "Year"},
                           {Q86_LABSET_SYNCHRO_HEURE, "Time synchro"},
                           {Q86_LABSET_BATTERIE, "Battery"},
                           {Q86_LABSET_BATTERIE_PLEINE, "Full"},
                           {Q86_LABSET_MEMOIRE, "Memory"},
                           {Q86_LABSET_EFFACER_MEMOIRE, "Clear memory"},
                           {Q86_LABSET_ECRIRE_COUNTDOWNS, "Countdown"},
                           {Q86_LABSET_ECRIRE_LOCK, "Lock input 1"},
                           {Q86_LABSET_DUREE_LOCK, "Lock (s)"},
                           {Q86_LABSET_ECRIRE_INDUS_C, "Parameter C"},
                           {Q86_LABSET_ECRIRE_ATHLE_A, "Wind gauge"},
                           {Q86_LABSET_ECRIRE_ATHLE_B, "Attempts"},
                           {Q86_LABSET_ACTIVE, "Wind"},
                           {Q86_LABSET_ECRIRE_BASSIN, "Pool length"}}};
    return L;
}

inline const Langue& Francais() {
    // "\xC9" is E with an acute accent, "\xE9" e with one, "\xE0" a with a grave accent.
    static const std::string Ecrire = "\xC9"
                                      "crire";
    static const std::string Annee = "Ann\xE9"
                                     "e";
    static const std::string Comptes = Ecrire + " les comptes \xE0 rebours";
    static const std::string Blocage = Ecrire + " le temps de blocage";
    static const std::string Entree = "Temps de blocage entr\xE9"
                                      "e 1 (s)";
    static const std::string ValC = Ecrire + " la valeur INDUSTRY C";
    static const std::string ValA = Ecrire + " la valeur ATHLETICS A";
    static const std::string ValB = Ecrire + " la valeur ATHLETICS B";
    static const std::string Bassin = Ecrire + " la longueur du bassin";
    static const Langue L{"FR",
                          {{Q86_LABEL_QUITTER, "Quitter"}, {Q86_LABEL_LIRE, "Lire"}},
                          {{Q86_LABSET_SYNCHRONISATION, "Synchronisation"},
                           {Q86_LABSET_ETAT, "\xC9tat"},
                           {Q86_LABSET_PARAMETRES, "Param\xE8tres"},
                           {Q86_LABSET_DATE, "Date"},
                           {Q86_LABSET_HEURE, "Heure"},
                           {Q86_LABSET_CHAMP_HEURE, "Heure"},
                           {Q86_LABSET_CHAMP_MINUTE, "Minute"},
                           {Q86_LABSET_CHAMP_JOUR, "Jour"},
                           {Q86_LABSET_CHAMP_MOIS, "Mois"},
                           {Q86_LABSET_CHAMP_ANNEE, Annee.c_str()},
                           {Q86_LABSET_SYNCHRO_HEURE, "Synchronisation du temps"},
                           {Q86_LABSET_BATTERIE, "Batterie"},
                           {Q86_LABSET_BATTERIE_PLEINE, "Pleine"},
                           {Q86_LABSET_MEMOIRE, "M\xE9moire"},
                           {Q86_LABSET_EFFACER_MEMOIRE, "Effacer la m\xE9moire"},
                           {Q86_LABSET_ECRIRE_COUNTDOWNS, Comptes.c_str()},
                           {Q86_LABSET_ECRIRE_LOCK, Blocage.c_str()},
                           {Q86_LABSET_DUREE_LOCK, Entree.c_str()},
                           {Q86_LABSET_ECRIRE_INDUS_C, ValC.c_str()},
                           {Q86_LABSET_ECRIRE_ATHLE_A, ValA.c_str()},
                           {Q86_LABSET_ECRIRE_ATHLE_B, ValB.c_str()},
                           {Q86_LABSET_ACTIVE, "Activ\xE9"},
                           {Q86_LABSET_ECRIRE_BASSIN, Bassin.c_str()}}};
    return L;
}

inline void ChargerLangue(const Langue& L) {
    std::memset(Q86TxtLabelG, 0, sizeof Q86TxtLabelG);
    std::memset(Q86TxtLabSetG, 0, sizeof Q86TxtLabSetG);
    for (auto& [i, t] : L.Labels)
        std::snprintf(Q86TxtLabelG[i], sizeof Q86TxtLabelG[i], "%s", t);
    for (auto& [i, t] : L.LabSet)
        std::snprintf(Q86TxtLabSetG[i], sizeof Q86TxtLabSetG[i], "%s", t);
    std::snprintf(Q86TxtMesG[Q86_MES_LECTURE], sizeof Q86TxtMesG[Q86_MES_LECTURE],
                  "Reading the chronometer...");
    std::snprintf(Q86TxtMesG[Q86_MES_EFFACER_MEMOIRE], sizeof Q86TxtMesG[Q86_MES_EFFACER_MEMOIRE],
                  "Clear the chronometer's memory?");
    std::snprintf(Q86TxtMesG[Q86_MES_SYNCHRO_MINUTE], sizeof Q86TxtMesG[Q86_MES_SYNCHRO_MINUTE],
                  "Waiting for the minute");
    std::snprintf(GMessageG[GEN_MESSAGE_TITRE_QUESTION],
                  sizeof GMessageG[GEN_MESSAGE_TITRE_QUESTION], "Question");
    std::snprintf(GLabelBpG[GEN_LABEL_BP_OUI], sizeof GLabelBpG[GEN_LABEL_BP_OUI], "Yes");
    std::snprintf(GLabelBpG[GEN_LABEL_BP_NON], sizeof GLabelBpG[GEN_LABEL_BP_NON], "No");
}

// One command the chronometer is expected to receive; the device manager's own
// commands are marked, they are checked once their module is in the program.
struct Trame {
    const char* Texte;
    bool ParQ86Com = false;
};
inline Trame Q(const char* t) {
    return {t, true};
}

// The texts of the frames of a list that the program sends as it is linked.
std::vector<std::string> Attendues(std::initializer_list<Trame> Liste);
std::vector<std::string> Attendues(const std::vector<Trame>& Liste);

class Reglages : public LienTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Edition and mode as the chronometer reported them; the main window's redraw then
    // translates the pages again.
    void Cas(int Edition, int Mode) {
        ZtComG.Modele = ZT_MODELE_QV860;
        ZtComG.Edition = Edition;
        ZtComG.Mode = Mode;
        Q86FSetTraduire();
    }
    int Page(int p) const { return Q86FSetFenG[p]; }

    // A click as the user gives it, then the events it raised (its callback runs to the
    // end, with its command waits).
    void Clic(int Panel, int Ctrl) {
        ASSERT_TRUE(dlgtest::Cliquer(Panel, Ctrl)) << "control " << Ctrl << " not clickable";
        Traiter();
    }
    // A value typed into a numeric field, Enter, then the events it raised.
    void Taper(int Panel, int Ctrl, const char* Texte);
    void Traiter() {
        for (int i = 0; i < 5; ++i)
            ProcessSystemEvents();
    }

    int Val(int Panel, int Ctrl) {
        int v = -12345;
        GetCtrlVal(Panel, Ctrl, &v);
        return v;
    }
    double ValD(int Panel, int Ctrl) {
        double v = -12345;
        GetCtrlVal(Panel, Ctrl, &v);
        return v;
    }
    int Attr(int Panel, int Ctrl, int A) { return dlgtest::Attr(Panel, Ctrl, A); }
    bool Vis(int Panel, int Ctrl) { return Attr(Panel, Ctrl, ATTR_VISIBLE) == 1; }
    std::string Txt(int Panel, int Ctrl) {
        if (auto* cb = qobject_cast<QComboBox*>(PlatUiTestCtrl(Panel, Ctrl)))
            return cb->currentText().toStdString();
        return dlgtest::Texte(Panel, Ctrl);
    }
    // A click on the box of a check box, as the user gives it.
    void Cocher(int Panel, int Ctrl) {
        QWidget* w = PlatUiTestCtrl(Panel, Ctrl);
        ASSERT_TRUE(w && w->isVisible());
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(8, w->height() / 2));
        Traiter();
    }
    std::string Label(int Panel, int Ctrl) {
        char t[256] = "";
        GetCtrlAttribute(Panel, Ctrl, ATTR_LABEL_TEXT, t);
        return t;
    }

    // Connects to a simulated chronometer of an edition, in a mode.
    void ConnecterChrono(const char* Edition, int Mode);
    // True when the device manager's own commands reach the chronometer.
    bool Q86ComEnvoie();

    ::dlgtest::ChienDeGarde Garde{60};
};

} // namespace reglages
