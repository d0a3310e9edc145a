/*
 * Drives a QFileDialog through child widgets found by object name (listView or treeView,
 * buttonBox, fileNameEdit), with QTest mouse and key events as a user gives them. Vue picks
 * whichever view is visible. Index and FichiersListes walk the rows under that view's root,
 * skipping hidden rows and folders. RepondreDialogueFichier wraps this in a Planifie polled from
 * the event loop, so a test can open the modal dialog and have it answered once the folder listing
 * settles.
 */
#include "DialogueFichier.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTreeView>

#include "PlatUiTest.h"

namespace {

// The view the dialog shows now (list or details).
QAbstractItemView* Vue(QFileDialog* D) {
    if (!D) return nullptr;
    // The list view is checked before the tree view; the first one visible inside the dialog wins.
    for (QAbstractItemView* v :
         {static_cast<QAbstractItemView*>(D->findChild<QListView*>("listView")),
          static_cast<QAbstractItemView*>(D->findChild<QTreeView*>("treeView"))})
        if (v && v->isVisibleTo(D)) return v;
    return nullptr;
}

bool Cachee(QAbstractItemView* V, int Ligne, const QModelIndex& Racine) {
    // The two view types hide rows through different calls; any other view counts every row as
    // shown.
    if (auto* l = qobject_cast<QListView*>(V)) return l->isRowHidden(Ligne);
    if (auto* t = qobject_cast<QTreeView*>(V)) return t->isRowHidden(Ligne, Racine);
    return false;
}

// Index of the file Nom in the view, invalid when it is not listed.
QModelIndex Index(QFileDialog* D, const QString& Nom) {
    QAbstractItemView* v = Vue(D);
    if (!v || !v->model()) return {};
    const QModelIndex racine = v->rootIndex();
    for (int i = 0; i < v->model()->rowCount(racine); ++i) {
        const QModelIndex x = v->model()->index(i, 0, racine);
        // Rows hidden in the view cannot be clicked by a user, so they are never matched.
        if (Cachee(v, i, racine)) continue;
        const QFileInfo f(x.data(QFileSystemModel::FilePathRole).toString());
        // The first visible non-folder row whose shown name equals Nom is returned; folders with
        // that name are ignored.
        if (!f.isDir() && x.data(Qt::DisplayRole).toString() == Nom) return x;
    }
    return {};
}

} // namespace

QFileDialog* DialogueFichier() {
    return qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
}

QStringList FichiersListes(QFileDialog* D) {
    QStringList r;
    QAbstractItemView* v = Vue(D);
    if (!v || !v->model()) return r;
    const QModelIndex racine = v->rootIndex();
    for (int i = 0; i < v->model()->rowCount(racine); ++i) {
        const QModelIndex x = v->model()->index(i, 0, racine);
        if (Cachee(v, i, racine)) continue;
        if (QFileInfo(x.data(QFileSystemModel::FilePathRole).toString()).isDir()) continue;
        r << x.data(Qt::DisplayRole).toString();
    }
    return r;
}

bool ChoisirFichier(QFileDialog* D, const QString& Nom) {
    QAbstractItemView* v = Vue(D);
    const QModelIndex x = Index(D, Nom);
    // Cancelling lets the modal call under test return instead of blocking the test.
    if (!v || !x.isValid()) {
        AnnulerDialogueFichier(D); // the call under test returns, the case goes on
        return false;
    }
    // Scrolling first keeps the item's rectangle inside the viewport, so the click lands on it.
    v->scrollTo(x);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(x).center());
    auto* boutons = D->findChild<QDialogButtonBox*>("buttonBox");
    if (!boutons) return false;
    // Only an enabled accept button is clicked. When none is enabled (nothing selected yet, for
    // example), the dialog is cancelled and the result is false.
    for (QAbstractButton* b : boutons->buttons())
        if (boutons->buttonRole(b) == QDialogButtonBox::AcceptRole && b->isEnabled()) {
            QTest::mouseClick(b, Qt::LeftButton);
            return true;
        }
    AnnulerDialogueFichier(D);
    return false;
}

void TaperNomFichier(QFileDialog* D, const QString& Nom) {
    auto* e = D ? D->findChild<QLineEdit*>("fileNameEdit") : nullptr;
    if (!e) return;
    e->setFocus();
    // Selecting all makes the typed name replace whatever the field held.
    e->selectAll();
    QTest::keyClicks(e, Nom);
    QTest::keyClick(e, Qt::Key_Return);
}

void AnnulerDialogueFichier(QFileDialog* D) {
    if (D) QTest::keyClick(D, Qt::Key_Escape);
}

std::unique_ptr<Planifie> RepondreDialogueFichier(QStringList* Liste,
                                                  std::function<void(QFileDialog*)> Geste) {
    // The folder is read in the background: the list is taken once it holds something
    // and has stayed the same for a while, or when nothing came for a few seconds.
    struct Etat {
        QElapsedTimer Depuis, Stable;
        QStringList Vu;
    };
    // Shared so the timing state survives between the polls of the copied lambda.
    auto e = std::make_shared<Etat>();
    return std::make_unique<Planifie>([=] {
        QFileDialog* d = DialogueFichier();
        // False keeps the Planifie polling until a file dialog is the active modal widget.
        if (!d) return false;
        if (!Liste) {
            if (Geste) Geste(d);
            return true;
        }
        // Depuis starts at the first poll that sees the dialog; Stable restarts whenever the
        // listed names change.
        if (!e->Depuis.isValid()) e->Depuis.start();
        const QStringList l = FichiersListes(d);
        if (l != e->Vu || !e->Stable.isValid()) {
            e->Vu = l;
            e->Stable.start();
        }
        // A non-empty list is taken after 300 ms unchanged; an empty one only after 3 s with
        // nothing. For example, files appearing at 100 ms and not changing are answered from about
        // 400 ms; an empty folder is answered after 3 s.
        const bool fini = l.isEmpty() ? e->Depuis.elapsed() > 3000 : e->Stable.elapsed() > 300;
        if (!fini) return false;
        *Liste = l;
        if (Geste) Geste(d);
        return true;
    });
}

DialoguesReels::DialoguesReels() {
    PlatUiTestDialoguesReels(true);
}

DialoguesReels::~DialoguesReels() {
    PlatUiTestDialoguesReels(false);
}
