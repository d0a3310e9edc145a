// Every callback that the panels of the device manager and of the race window name is
// registered, with a function of its kind (panel callback for the panel itself).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <cstring>
#include <string>
#include <vector>

#include "PlatUi.h"
#include "PlatUiTest.h"
#include "Q86Ihm.h"

namespace {

struct Nom {
    std::string Fichier, Callback;
    bool DuPanel; // named by the panel's top widget
};

// The callback names of the .ui files of a resource folder.
std::vector<Nom> CallbacksNommes(const QString& Dossier) {
    std::vector<Nom> noms;
    for (const QString& f : QDir(Dossier).entryList({"*.ui"}, QDir::Files)) {
        QFile fichier(Dossier + "/" + f);
        EXPECT_TRUE(fichier.open(QIODevice::ReadOnly)) << f.toStdString();
        QXmlStreamReader xml(&fichier);
        int profondeurWidget = 0, widgets = 0;
        bool dansCallback = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"widget") {
                ++profondeurWidget;
                ++widgets;
            } else if (xml.isEndElement() && xml.name() == u"widget") {
                --profondeurWidget;
            } else if (xml.isStartElement() && xml.name() == u"property") {
                dansCallback = xml.attributes().value("name") == u"callback";
            } else if (dansCallback && xml.isStartElement() && xml.name() == u"string") {
                noms.push_back({f.toStdString(), xml.readElementText().toStdString(),
                                profondeurWidget == 1 && widgets == 1});
                dansCallback = false;
            }
        }
        EXPECT_FALSE(xml.hasError()) << f.toStdString();
    }
    return noms;
}

TEST(Rappels, EveryCallbackOfTheProgramPanelsIsRegisteredWithItsKind) {
    std::size_t nb = 0;
    const PlatCallbackNomme* table = Q86TableCallbacks(&nb);
    ASSERT_NE(table, nullptr);
    const QString ui = QCoreApplication::applicationDirPath() + "/ui";
    std::vector<Nom> noms = CallbacksNommes(ui + "/FQ86");
    std::vector<Nom> course = CallbacksNommes(ui + "/FQ86Race");
    noms.insert(noms.end(), course.begin(), course.end());
    ASSERT_GT(noms.size(), 30u);
    for (const Nom& n : noms) {
        const PlatCallbackNomme* trouve = nullptr;
        for (std::size_t i = 0; i < nb; ++i)
            if (table[i].Nom && n.Callback == table[i].Nom) trouve = &table[i];
        ASSERT_NE(trouve, nullptr) << n.Callback << " of " << n.Fichier;
        if (n.DuPanel)
            EXPECT_NE(trouve->Panel, nullptr) << n.Callback;
        else
            EXPECT_NE(trouve->Ctrl, nullptr) << n.Callback;
    }
}

// The panel ids of the .ui files of a resource folder.
std::vector<int> Panneaux(const QString& Dossier) {
    std::vector<int> ids;
    for (const QString& f : QDir(Dossier).entryList({"*.ui"}, QDir::Files)) {
        QFile fichier(Dossier + "/" + f);
        if (!fichier.open(QIODevice::ReadOnly)) continue;
        QXmlStreamReader xml(&fichier);
        bool dansId = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"property")
                dansId = xml.attributes().value("name") == u"panelId";
            else if (dansId && xml.isStartElement() && xml.name() == u"number") {
                ids.push_back(xml.readElementText().toInt());
                break;
            }
        }
    }
    return ids;
}

// Every panel of every resource of the program, loaded as the program loads it once its
// callbacks are registered: none names a callback the program does not know.
TEST(Rappels, EveryPanelOfEveryResourceFindsAllItsCallbacks) {
    Q86EnregistrerCallbacks();
    const QString ui = QCoreApplication::applicationDirPath() + "/ui";
    int charges = 0;
    for (const QString& res : QDir(ui).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (res == "pictures") continue;
        const std::string fichier = res.toStdString() + ".uir";
        for (int id : Panneaux(ui + "/" + res)) {
            const int p = LoadPanel(0, fichier.c_str(), id);
            ASSERT_GT(p, 0) << fichier << " panel " << id;
            ++charges;
            const std::vector<std::string> absents = PlatUiTestCallbacksAbsents(p);
            EXPECT_TRUE(absents.empty()) << fichier << " panel " << id << ": " << absents.front();
            DiscardPanel(p);
        }
    }
    EXPECT_GE(charges, 19);
}

} // namespace
