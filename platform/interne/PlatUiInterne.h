// Inside the platform layer only: the records behind panel handles and control ids,
// the event queue and the small widgets Qt has no equivalent for.
#pragma once

#include "PlatUi.h"

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

enum class PlatGenre {
    Commande,
    Bascule,
    BoutonImage,
    Anneau,
    AnneauImages,
    Numerique,
    CaseACocher,
    Interrupteur,
    Led,
    Glissiere,
    TexteMessage,
    BoiteTexte,
    Chaine,
    Decoration,
    Image,
    Table,
    Lien,
    Inconnu,
};

PlatGenre PlatGenreDeNom(const QString& Nom);

// Binary (on/off) switch: a rounded track with a knob, checkable.
class PlatInterrupteur : public QAbstractButton {
  public:
    explicit PlatInterrupteur(QWidget* Parent = nullptr);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;
};

// Round lamp, on or off.
class PlatLed : public QWidget {
  public:
    explicit PlatLed(QWidget* Parent = nullptr);
    bool Allumee = false;
    QColor CouleurOn{0x00, 0xD0, 0x00};
    QColor CouleurOff{0x30, 0x50, 0x30};

  protected:
    void paintEvent(QPaintEvent*) override;
};

struct PlatCtrl {
    int Id = 0;
    PlatGenre Genre = PlatGenre::Inconnu;
    QPointer<QWidget> W;
    QPointer<QLabel> Label; // separate label of the control, when it has one
    QString LabelPos;       // "top", "left", "right", "bottom"
    QString TexteLabel;     // label text (a button's text)
    bool LabelVisible = true;
    std::string NomCallback;
    CtrlCallbackPtr Callback = nullptr;
    void* CallbackData = nullptr;
    bool Dimmed = false;
    int Mode = VAL_HOT;
    int CouleurLabel = -1;  // -1: the style's own
    int CouleurBouton = -1; // -1: the style's own
    // Picture ring: pictures and values of its items; ring values live in the combo box.
    std::vector<QPixmap> Images;
    std::vector<int> Valeurs;
    int Index = 0;
    // Table: cell type of each column (1 text by default).
    std::vector<int> TypesColonnes;
    std::vector<int> ModesColonnes; // cell mode of each column (indicator by default)
    QString Url;                    // hyperlink
};

struct PlatPanel {
    int Handle = 0;
    int Parent = 0;
    int IdRessource = 0;
    QPointer<QWidget> W;
    QString Dossier; // folder of the resource, for pictures
    std::string NomCallback;
    PanelCallbackPtr Callback = nullptr;
    void* CallbackData = nullptr;
    bool Dimmed = false;
    int CouleurFond = -1;
    std::map<int, PlatCtrl> Ctrls;
};

PlatPanel* PlatUiPanel(int Handle);
PlatCtrl* PlatUiCtrl(int Handle, int Id);
// Applies the enabled state of every control of the panel (own dimming and panel's).
void PlatUiAppliquerDimmed(PlatPanel& P);
void PlatUiAppliquerDimmed(PlatPanel& P, PlatCtrl& C);
// Queues a user event; callbacks run later, inside event processing.
void PlatUiFile(int Panel, int Ctrl, int Evenement, int Donnee1, int Donnee2);
// True when a callback of that name was registered with PlatEnregistrerCallbacks.
bool PlatUiCallbackEnregistre(const std::string& Nom);
// Tables (PlatUiTable.cpp): control attributes that belong to tables.
int PlatUiTableSetAttr(PlatCtrl& C, int Attr, int Valeur);
int PlatUiTableGetAttr(PlatCtrl& C, int Attr, int* Valeur);
void PlatUiTableBrancher(int Handle, PlatCtrl& C);
// True while the platform must not block on a popup (tests, headless runs).
bool PlatUiSansDialogues();
void PlatUiMarquerIndicateur(PlatCtrl& C, bool Indicateur);
void PlatUiAppliquerLabel(PlatCtrl& C);
void PlatUiAppliquerStyle(PlatCtrl& C);
void PlatUiPlacerLabel(PlatCtrl& C);
void PlatUiAfficherImageAnneau(PlatCtrl& C);
bool PlatUiEstBouton(const PlatCtrl& C);
void PlatUiViderCache();
int PlatUiNbEvenementsEnAttente();
// Event queue (PlatEvents.cpp drives it).
int PlatUiLancerCallbacks();
bool PlatUiPrendreCommit(int* panel, int* control);
// Tells the callers of OpenDocumentInDefaultViewer the failures of their openers that came
// in meanwhile (PlatDocs.cpp); returns how many were told.
int PlatLancerFinsOuvreurs();
void PlatUiInstallerFiltre();
// One turn of Qt's event processing without the user's input, then the upkeep step, for a
// call that waits on something of its own (the reading helper): serial lines, timers and
// repaints go on, clicks and keys wait for the next GetUserEvent (PlatEvents.cpp).
void PlatTraiterSaufSaisie();
// Something happened that a polling loop follows (input, a callback, serial bytes): it
// keeps GetUserEvent's idle sleep short for a while (PlatEvents.cpp).
void PlatUiNoterActivite();
// Follows the mouse from the events the application filter sees (PlatUiDivers.cpp).
void PlatUiSourisEvenement(QObject* o, QEvent* ev);
