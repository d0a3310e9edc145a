// Helpers of the workbook tests: the checked-in workbooks, and a default viewer of our
// own first on the PATH that records the files it is asked to show.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Essai.h"
#include "PlatClasseur.h"

namespace importtest {

// Gives back the handles of one read: the sheet and the workbook when they were had (0:
// none), then the application.
inline void Liberer(int App, int Cl, int Fe) {
    if (Fe) CA_DiscardObjHandle(Fe);
    if (Cl) {
        ExcelRpt_WorkbookClose(Cl, 0);
        CA_DiscardObjHandle(Cl);
    }
    ExcelRpt_ApplicationQuit(App);
    CA_DiscardObjHandle(App);
}

inline std::string Classeur(const char* Nom) {
    return std::string(WORKBOOKS_DIR) + "/" + Nom;
}

class FauxVisionneur {
  public:
    FauxVisionneur() {
        journal_ = dir_.filePath("ouverts.txt");
        ancien_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (dir_.path().toStdString() + ":" + ancien_).c_str(), 1);
        QFile s(dir_.filePath("xdg-open"));
        if (s.open(QIODevice::WriteOnly))
            s.write(QString("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(journal_).toUtf8());
        s.close();
        s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~FauxVisionneur() { setenv("PATH", ancien_.c_str(), 1); }
    // The files shown so far, one a line.
    std::string Ouverts() const {
        QFile f(journal_);
        if (!f.open(QIODevice::ReadOnly)) return "";
        return f.readAll().toStdString();
    }
    // The same once Nb files were shown: the viewer runs on its own, the program does not
    // wait for it (no event is processed meanwhile).
    std::string Ouverts(int Nb) const {
        AttendreSansEvenements([&] {
            const std::string o = Ouverts();
            return std::count(o.begin(), o.end(), '\n') >= Nb;
        });
        return Ouverts();
    }

  private:
    QTemporaryDir dir_;
    QString journal_;
    std::string ancien_;
};

} // namespace importtest
