// Shared set-up of the display mirror tests: the real main window loaded off screen with
// its callbacks, the link record fresh, a simulated chronometer on a pseudo-terminal for
// the tests that connect, and texts that say which table entry a control shows.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTableView>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Essai.h"
#include "FQ86.h"
#include "GenTxt.h"
#include "LinkFixture.h"
#include "PlatUi.h"
#include "PlatTexte.h"
#include "PlatUiTest.h"
#include "Q86Gere.h"
#include "Q86Ihm.h"
#include "Q86Txt.h"
#include "SimChrono.h"
#include "ZtChrono.h"

namespace miroir {

// The device manager's texts as "<prefix>Lab<i>", "<prefix>Set<i>", "<prefix>Mes<i>", and
// the general texts the main window uses.
inline void TextesMarques(const std::string& Prefixe = "") {
    for (int i = 0; i < Q86_NB_LABELS; ++i)
        std::snprintf(Q86TxtLabelG[i], sizeof Q86TxtLabelG[i], "%sLab%d", Prefixe.c_str(), i);
    for (int i = 0; i < Q86_NB_LABSET; ++i)
        std::snprintf(Q86TxtLabSetG[i], sizeof Q86TxtLabSetG[i], "%sSet%d", Prefixe.c_str(), i);
    for (int i = 0; i < Q86_NB_MESSAGES; ++i)
        std::snprintf(Q86TxtMesG[i], sizeof Q86TxtMesG[i], "%sMes%d", Prefixe.c_str(), i);
    std::snprintf(GMessageG[GEN_MESSAGE_PRODUIT], sizeof GMessageG[GEN_MESSAGE_PRODUIT],
                  "%sKovaro QV-860", Prefixe.c_str());
    std::snprintf(GMessageG[GEN_MESSAGE_TITRE_QUESTION],
                  sizeof GMessageG[GEN_MESSAGE_TITRE_QUESTION], "%sQuestion", Prefixe.c_str());
    std::snprintf(GLabelBpG[GEN_LABEL_BP_OUI], sizeof GLabelBpG[GEN_LABEL_BP_OUI], "%sYes",
                  Prefixe.c_str());
    std::snprintf(GLabelBpG[GEN_LABEL_BP_NON], sizeof GLabelBpG[GEN_LABEL_BP_NON], "%sNo",
                  Prefixe.c_str());
}

// Items of the mode ring, label and value, in order.
inline std::vector<std::pair<std::string, int>> ItemsAnneau(int Panel) {
    std::vector<std::pair<std::string, int>> items;
    auto* cb = qobject_cast<QComboBox*>(PlatUiTestCtrl(Panel, FQ86_MODE));
    if (!cb) return items;
    for (int i = 0; i < cb->count(); ++i)
        items.emplace_back(PlatVers1252(cb->itemText(i)).toStdString(), cb->itemData(i).toInt());
    return items;
}

class Miroir : public LienTest {
  protected:
    void SetUp() override {
        LienTest::SetUp();
        std::memset(&ZtQ86CrG, 0, sizeof ZtQ86CrG);
        Q86G = Q86Donnees{};
        Q86G.Bp = 1;
        Q86G.Son = 1;
        TextesMarques();
        Q86InstallerHooks();
        Q86EnregistrerCallbacks();
        const PlatCallbackNomme Callbacks[] = {
            {"FQ86BpKovaro", FQ86BpKovaro, nullptr},
            {"FQ86BpReset", FQ86BpReset, nullptr},
            {"FQ86BpBeep", FQ86BpBeep, nullptr},
            {"FQ86ChoixMode", FQ86ChoixMode, nullptr},
        };
        PlatEnregistrerCallbacks(Callbacks);
        Q86FIhmG = LoadPanel(0, "FQ86.uir", FQ86);
        ASSERT_GT(Q86FIhmG, 0);
        DisplayPanel(Q86FIhmG);
        ZtChrOuvrir("Chronos", "Chrono.q86tps", Q86FIhmG, FQ86_MTAB);
        // As the main window starts: its texts, a full redraw, then the first refresh.
        Q86FenTraduire();
        Q86InitAff(1, 1);
        Q86AffDisplay();
    }

    void TearDown() override {
        ChrG.Nb = 0;
        std::free(ChrG.Tab);
        ChrG.Tab = nullptr;
        ZtChrPanelG = ZtChrTableG = 0;
        if (Q86FIhmG > 0) DiscardPanel(Q86FIhmG);
        Q86FIhmG = 0;
        LienTest::TearDown();
    }

    // Connects to a simulated QV-860 of the given edition ("JUMPING" ... "PILOT") on the
    // checksum link, and redraws the main window as the connection does:
    // ASSERT_TRUE(ConnecterEdition("JUMPING")).
    [[nodiscard]] ::testing::AssertionResult ConnecterEdition(const char* Edition,
                                                              sim::Config config = {}) {
        config.NumSerie = sim::NumSerieEdition(Edition);
        if (config.NumSerie <= 0)
            return ::testing::AssertionFailure() << "no serial number for the edition " << Edition;
        ::testing::AssertionResult connecte = Connecter(1, std::move(config));
        if (!connecte) return connecte << " (edition " << Edition << ")";
        ZtComG.StockageActif = 1;
        Q86InitAff(0, 1);
        Q86AffDisplay();
        return ::testing::AssertionSuccess();
    }

    // A message of the chronometer, sent over the link and decoded by the serial callback
    // inside event processing until Recu holds; then one refresh of the mirror:
    // ASSERT_TRUE(Recevoir(Message, Recu)).
    [[nodiscard]] ::testing::AssertionResult Recevoir(const std::string& Message,
                                                      const std::function<bool()>& Recu) {
        sim_->Envoyer(Message);
        if (!Pomper(Recu))
            return ::testing::AssertionFailure() << "the mirror did not take " << Message;
        Q86AffDisplay();
        return ::testing::AssertionSuccess();
    }

    // Frames the chronometer received with this text.
    int Recues(const std::string& Texte) const {
        int n = 0;
        for (const std::string& t : TextesRecus())
            n += t == Texte;
        return n;
    }

    int Attr(int Ctrl, int Attribut) const { return ::Attr(Q86FIhmG, Ctrl, Attribut); }
    bool Visible(int Ctrl) const { return Attr(Ctrl, ATTR_VISIBLE) == 1; }
    bool Grise(int Ctrl) const { return Attr(Ctrl, ATTR_DIMMED) == 1; }
    std::string Texte(int Ctrl) const { return TexteAffiche(Q86FIhmG, Ctrl); }
    std::string Label(int Ctrl) const {
        char t[256] = "";
        GetCtrlAttribute(Q86FIhmG, Ctrl, ATTR_LABEL_TEXT, t);
        return t;
    }
    int Valeur(int Ctrl) const {
        int v = -1;
        GetCtrlVal(Q86FIhmG, Ctrl, &v);
        return v;
    }
    std::string TitreColonneTemps() const {
        auto* t = qobject_cast<QTableView*>(PlatUiTestCtrl(Q86FIhmG, FQ86_MTAB));
        const QVariant v = t ? t->model()->headerData(3, Qt::Horizontal) : QVariant();
        return v.isValid() ? PlatVers1252(v.toString()).toStdString() : std::string("?");
    }

    ChienDeGarde Garde{60};
};

} // namespace miroir
