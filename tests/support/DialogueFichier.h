// The real file dialog of FileSelectPopup, driven as a user drives it: what its view lists,
// a click on a file and on the accept button, a name typed into its name field. The test
// turns the real dialog on (PlatUiTestDialoguesReels) and answers from the event loop.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "Essai.h"

class QFileDialog;

// The file dialog that shows now (the modal Qt dialog), else null.
QFileDialog* DialogueFichier();
// Files (not folders) that the dialog's view lists in its folder, in the view's order.
QStringList FichiersListes(QFileDialog* D);
// Clicks the file Nom in the view, then the accept button; when Nom is not listed (or
// cannot be accepted) the dialog is cancelled and the result is false.
bool ChoisirFichier(QFileDialog* D, const QString& Nom);
// Types Nom into the file name field and presses Return.
void TaperNomFichier(QFileDialog* D, const QString& Nom);
// Presses Escape in the dialog.
void AnnulerDialogueFichier(QFileDialog* D);

// Answers the next file dialog once its folder is read: *Liste gets what it lists, then
// Geste acts on it (without Liste, as soon as the dialog shows). The dialog stays open if
// Geste does not close it.
std::unique_ptr<Planifie> RepondreDialogueFichier(QStringList* Liste,
                                                  std::function<void(QFileDialog*)> Geste);

// While it lives, FileSelectPopup opens the real dialog instead of asking the test hooks
// (offscreen as well as on a display).
class DialoguesReels {
  public:
    DialoguesReels();
    ~DialoguesReels();
    DialoguesReels(const DialoguesReels&) = delete;
    DialoguesReels& operator=(const DialoguesReels&) = delete;
};
