// The dialog tests: the test kit's clicks, watchdog, planned actions and screenshots, and
// the test panels of this folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Essai.h"
#include "PlatUi.h"
#include "PlatUiTest.h"

namespace dlgtest {

using ::Attr;
using ::AttrPanel;
using ::ChienDeGarde;
using ::Cliquer;
using ::EcrireOuvreur;
using ::Photo;
using ::Planifie;
// Text a control shows, in 1252 bytes.
inline std::string Texte(int Panel, int Ctrl) {
    return TexteAffiche(Panel, Ctrl);
}

// A test panel of this folder, used as the parent of the dialogs and for the hover steps.
inline std::string RessourceTest(const char* Nom) {
    const char* d = std::getenv("QV860_TEST_DATA");
#ifdef DIALOGS_TEST_DATA
    if (!d || !*d) d = DIALOGS_TEST_DATA;
#endif
    return std::string(d ? d : ".") + "/dialogs/" + Nom;
}

} // namespace dlgtest
