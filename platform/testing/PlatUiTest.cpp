// The test hooks of the platform layer: widgets behind handles, answered popups, a held
// mouse and screen, printing into a file and a faster clock.
#include "PlatUiTest.h"

#include "PlatEssais.h"
#include "PlatUiInterne.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <deque>

namespace {

// Each override answers a platform hook, reached through PlatEssaisG, from the state that the
// PlatUiTest functions below set on the single instance E().
class Essais final : public PlatEssais {
  public:
    void Message(const char* Titre, const char* Texte) override {
        Messages.push_back({Titre, Texte});
        // Every message is recorded. A box is answered only when dialogues may be shown and a Qt
        // application exists; otherwise nothing is scheduled.
        if (!PlatUiSansDialogues() && QCoreApplication::instance()) RepondreBoite();
    }
    bool ReponseFichier(const char* Dossier, const char* Filtre, const char* Types,
                        const char* Titre, int Bouton, std::string* Chemin) override {
        // The request is kept even when no answer is queued and false is returned. Answers are
        // consumed front first, one per request.
        Demande = {Dossier, Filtre, Types, Titre, Bouton};
        if (Reponses.empty()) return false;
        *Chemin = Reponses.front();
        Reponses.pop_front();
        return true;
    }
    bool Souris(QPoint* Global, bool* Gauche, bool* Droit) override {
        // Returns false until PlatUiTestSouris holds the mouse, and again after
        // PlatUiTestSourisReelle.
        if (!SourisFixe) return false;
        *Global = Position;
        *Gauche = BoutonGauche;
        *Droit = BoutonDroit;
        return true;
    }
    bool Ecran(int* Hauteur, int* Largeur) override {
        // A zero or negative dimension means the real screen, so PlatUiTestEcran(0, 0) turns the
        // override off.
        if (EcranH <= 0 || EcranL <= 0) return false;
        *Hauteur = EcranH;
        *Largeur = EcranL;
        return true;
    }
    std::string Pdf() override { return CheminPdf; }

    // On a display the box is really shown, modal: its OK button is pressed as soon as it
    // is up, so that the test goes on as a user who reads it and closes it.
    static void RepondreBoite() {
        // The timer polls every 5 ms until a visible box with an OK button appears, because the
        // modal box is only shown after this call returns.
        auto* t = new QTimer(qApp);
        t->setInterval(5);
        QObject::connect(t, &QTimer::timeout, t, [t] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible()) continue;
                if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
                    // The timer is stopped and queued for deletion before the click, so no later
                    // tick acts again once the modal loop ends.
                    t->deleteLater();
                    t->stop();
                    ok->click();
                    return;
                }
            }
        });
        t->start();
    }

    std::vector<PlatUiTestMessage> Messages;
    std::deque<std::string> Reponses;
    PlatUiTestDemandeFichier Demande;
    bool SourisFixe = false;
    QPoint Position;
    bool BoutonGauche = false, BoutonDroit = false;
    int EcranH = 0, EcranL = 0;
    std::string CheminPdf;
};

// Installed before main runs, in every program that links this file.
Essais& E() {
    // Built on first use, so the hooks exist before gInstalle publishes their address.
    static Essais e;
    return e;
}
// This is evaluated during static initialisation, before main, which installs the hooks in any
// program linking this file.
const bool gInstalle = (PlatEssaisG = &E(), true);

} // namespace

QWidget* PlatUiTestPanel(int panel) {
    PlatPanel* P = PlatUiPanel(panel);
    return P ? P->W.data() : nullptr;
}

QWidget* PlatUiTestCtrl(int panel, int control) {
    PlatCtrl* C = PlatUiCtrl(panel, control);
    return C ? C->W.data() : nullptr;
}

QLabel* PlatUiTestLabel(int panel, int control) {
    PlatCtrl* C = PlatUiCtrl(panel, control);
    return C ? C->Label.data() : nullptr;
}

std::string PlatUiTestGenre(int panel, int control) {
    PlatCtrl* C = PlatUiCtrl(panel, control);
    if (!C) return {};
    // Indexed by the PlatGenre value, so the order must match the enum. For example, Led is value
    // 8, which gives "led", and Inconnu gives "".
    static const char* const noms[] = {
        "command",  "toggle",     "pictureButton", "ring",  "pictureRing", "numeric",
        "checkBox", "switch",     "led",           "slide", "textMsg",     "textBox",
        "string",   "decoration", "picture",       "table", "hyperlink",   ""};
    return noms[static_cast<int>(C->Genre)];
}

std::vector<int> PlatUiTestCtrls(int panel) {
    std::vector<int> r;
    // Ctrls is a std::map, so ids come out ascending. Controls whose widget has been destroyed (a
    // null QPointer) are left out.
    if (PlatPanel* P = PlatUiPanel(panel))
        for (auto& [id, c] : P->Ctrls)
            if (c.W) r.push_back(id);
    return r;
}

std::vector<std::string> PlatUiTestCallbacksAbsents(int panel) {
    std::vector<std::string> r;
    PlatPanel* P = PlatUiPanel(panel);
    if (!P) return r;
    // A name is reported only when no function pointer is installed and the name is not
    // registered. The panel's name comes first, then its controls' names in id order.
    if (!P->Callback && !P->NomCallback.empty() && !PlatUiCallbackEnregistre(P->NomCallback))
        r.push_back(P->NomCallback);
    for (auto& [id, c] : P->Ctrls)
        if (!c.Callback && !c.NomCallback.empty() && !PlatUiCallbackEnregistre(c.NomCallback))
            r.push_back(c.NomCallback);
    return r;
}

int PlatUiTestEnAttente() {
    return PlatUiNbEvenementsEnAttente();
}

void PlatUiTestOublierRessources() {
    PlatUiViderCache();
}

std::vector<PlatUiTestMessage>& PlatUiTestMessages() {
    (void)gInstalle;
    return E().Messages;
}

void PlatUiTestReponsesFichier(const std::vector<std::string>& Chemins) {
    // Replaces the whole queue, dropping any earlier answers still unused.
    E().Reponses.assign(Chemins.begin(), Chemins.end());
}

const PlatUiTestDemandeFichier& PlatUiTestDerniereDemandeFichier() {
    return E().Demande;
}

void PlatUiTestSouris(int x, int y, bool gauche, bool droit) {
    Essais& e = E();
    e.SourisFixe = true;
    e.Position = QPoint(x, y);
    e.BoutonGauche = gauche;
    e.BoutonDroit = droit;
}

void PlatUiTestSourisSur(int panel, int control, int x, int y) {
    // A control of 0 means the panel itself. x and y are local to the widget and are mapped to
    // global coordinates, with both buttons released.
    QWidget* w = control ? PlatUiTestCtrl(panel, control) : PlatUiTestPanel(panel);
    if (!w) return;
    QPoint g = w->mapToGlobal(QPoint(x, y));
    PlatUiTestSouris(g.x(), g.y());
}

void PlatUiTestSourisReelle() {
    E().SourisFixe = false;
}

void PlatUiTestEcran(int h, int l) {
    E().EcranH = h;
    E().EcranL = l;
}

void PlatUiTestImpression(const std::string& CheminPdf) {
    E().CheminPdf = CheminPdf;
}

void PlatTestVitesseHorloge(double Facteur) {
    // Only forwards the factor to the platform clock.
    PlatHorlogeVitesse(Facteur);
}
