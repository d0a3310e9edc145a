// Shared by the panel tests: the callbacks of the test resource record what they get.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include "Essai.h"
#include "PlatUi.h"
#include "PlatUiTest.h"
#include "PlatUtil.h"
#include "RessourceEssai.h"

struct Appel {
    int Panel;
    int Ctrl; // 0 for a panel callback
    int Evenement;
    int D1;
    int D2;
    bool operator==(const Appel&) const = default;
};

inline std::vector<Appel>& Appels() {
    static std::vector<Appel> a;
    return a;
}

inline int RappelCtrl(int p, int c, int e, void*, int d1, int d2) {
    Appels().push_back({p, c, e, d1, d2});
    return 0;
}

inline int RappelPanel(int p, int e, void*, int d1, int d2) {
    Appels().push_back({p, 0, e, d1, d2});
    return 0;
}

inline void EnregistrerRappels() {
    static const PlatCallbackNomme t[] = {
        {"FEssaiBouton", RappelCtrl, nullptr},         {"FEssaiTable", RappelCtrl, nullptr},
        {"FEssaiDialogue", RappelCtrl, nullptr},       {"FEssaiPanel", nullptr, RappelPanel},
        {"FEssaiPanelDialogue", nullptr, RappelPanel},
    };
    PlatEnregistrerCallbacks(t);
}

// Drains every pending event so that each case starts from an empty queue.
inline void Vider() {
    int p, c;
    for (int i = 0; i < 50 && (PlatUiTestEnAttente() > 0 || i < 2); ++i)
        GetUserEvent(0, &p, &c);
    Appels().clear();
}

// Panel 1 of the test resource, loaded and shown for each case, discarded after it.
class PanelEssai : public ::testing::Test {
  protected:
    void SetUp() override {
        EnregistrerRappels();
        P = LoadPanel(0, RessourceEssai().c_str(), ESSAI_PANEL);
        ASSERT_GT(P, 0);
        ASSERT_EQ(DisplayPanel(P), 0);
        Vider();
    }
    void TearDown() override {
        if (P > 0) DiscardPanel(P);
        Vider();
    }
    QWidget* Ctrl(int id) { return PlatUiTestCtrl(P, id); }
    void Cliquer(int id) {
        QWidget* w = Ctrl(id);
        ASSERT_NE(w, nullptr) << "control " << id;
        CliquerWidget(w);
    }
    int P = 0;
};
