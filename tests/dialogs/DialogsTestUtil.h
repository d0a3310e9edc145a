// Helpers of the dialog tests: clicks planned from the event loop (the modal
// loops run inside the call under test), a watchdog so that a dialog that never
// ends fails the program instead of hanging it, and screenshots for review.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "PlatTexte.h"
#include "PlatUi.h"
#include "PlatUiTest.h"

namespace dlgtest {

// Ends the program when a test blocks longer than any of them should.
class ChienDeGarde {
  public:
    explicit ChienDeGarde(int Secondes = 20) {
        t_.setSingleShot(true);
        QObject::connect(&t_, &QTimer::timeout, [] {
            std::fprintf(stderr, "watchdog: a dialog did not end, giving up\n");
            std::fflush(stderr);
            std::_Exit(3);
        });
        t_.start(Secondes * 1000);
    }

  private:
    QTimer t_;
};

// Runs Action from the event loop, every few milliseconds, until it returns true.
// The timer belongs to the caller: it stops when the object goes.
class Planifie {
  public:
    explicit Planifie(std::function<bool()> Action) : action_(std::move(Action)) {
        QObject::connect(&t_, &QTimer::timeout, [this] {
            if (fait_) return;
            if (action_()) {
                fait_ = true;
                t_.stop();
            }
        });
        t_.start(5);
    }
    bool Fait() const { return fait_; }

  private:
    std::function<bool()> action_;
    QTimer t_;
    bool fait_ = false;
};

inline QString Dossier() {
    QString d = QCoreApplication::applicationDirPath() + "/../screenshots";
    QDir().mkpath(d);
    return d;
}

// Writes into Dossier a stand-in for the desktop's opener "xdg-open" (Dossier goes first on
// the PATH): it writes its argument into the file Journal and ends with Code.
inline bool EcrireOuvreur(const QString& Dossier, const QString& Journal, int Code) {
    QFile s(Dossier + "/xdg-open");
    if (!s.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    s.write(
        QString("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n").arg(Journal).arg(Code).toUtf8());
    s.close();
    return s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Writes the panel as it is drawn into build-*/screenshots/<Nom>.png.
inline void Photo(int Panel, const char* Nom) {
    QWidget* w = PlatUiTestPanel(Panel);
    if (!w) return;
    w->grab().save(Dossier() + "/" + Nom + ".png");
}

// Clicks a control of a panel as the user would; false when it cannot be clicked.
inline bool Cliquer(int Panel, int Ctrl) {
    QWidget* w = PlatUiTestCtrl(Panel, Ctrl);
    if (!w || !w->isVisible() || !w->isEnabled()) return false;
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    return true;
}

// Text a control shows, in 1252 bytes.
inline std::string Texte(int Panel, int Ctrl) {
    QWidget* w = PlatUiTestCtrl(Panel, Ctrl);
    QString t;
    if (auto* l = qobject_cast<QLabel*>(w))
        t = l->text();
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        t = e->text();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        t = p->toPlainText();
    else if (qobject_cast<QAbstractButton*>(w)) {
        // A button shows its shortcut mark as Qt's mnemonic: compare the label as set.
        char lab[256] = "";
        GetCtrlAttribute(Panel, Ctrl, ATTR_LABEL_TEXT, lab);
        return lab;
    }
    return PlatVers1252(t).toStdString();
}

inline int Attr(int Panel, int Ctrl, int Attribut) {
    int v = -12345;
    GetCtrlAttribute(Panel, Ctrl, Attribut, &v);
    return v;
}

inline int AttrPanel(int Panel, int Attribut) {
    int v = -12345;
    GetPanelAttribute(Panel, Attribut, &v);
    return v;
}

// A panel used as the parent of the dialogs and for the hover steps.
inline std::string RessourceTest(const char* Nom) {
    const char* d = std::getenv("QV860_TEST_DATA");
#ifdef DIALOGS_TEST_DATA
    if (!d || !*d) d = DIALOGS_TEST_DATA;
#endif
    return std::string(d ? d : ".") + "/dialogs/" + Nom;
}

} // namespace dlgtest
