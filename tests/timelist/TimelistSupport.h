// Shared helpers of the time list tests: records with distinct bytes, their file image
// written field by field from the layout offsets, a temporary folder, the link record in
// a known state and a small test panel holding a time table and the time list buttons.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "ZtChrono.h"
#include "ZtComDonnees.h"

namespace tl {

// A record whose every byte says where it comes from.
inline ZtChrChrono Enregistrement(int i) {
    ZtChrChrono r;
    std::memset(&r, 0, sizeof r);
    r.Num = i;
    r.NumTemps = 100000 + i * 7;
    for (int k = 0; k < 8; ++k)
        r.Reserve[k] = static_cast<char>(0xA0 + ((i + k) & 0x1F));
    r.Type = static_cast<char>('A' + i % 26);
    r.Etat = (i % 3 == 0) ? 'T' : 'R';
    r.Canal[0] = static_cast<char>('0' + i % 10);
    r.Canal[1] = static_cast<char>('1' + i % 8);
    r.Temps = ZtChrTime{i % 24, i % 60, (i * 7) % 60, (i * 977) % 100000, 9000 + i};
    return r;
}

inline void Le32(std::vector<unsigned char>& o, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k)
        o.push_back(static_cast<unsigned char>((u >> (8 * k)) & 0xFF));
}

// The 40 bytes of a record in the time file, from the documented offsets.
inline std::vector<unsigned char> Image(const ZtChrChrono& r) {
    std::vector<unsigned char> o;
    Le32(o, r.Num);      // 0
    Le32(o, r.NumTemps); // 4
    for (char c : r.Reserve)
        o.push_back(static_cast<unsigned char>(c));      // 8
    o.push_back(static_cast<unsigned char>(r.Type));     // 16
    o.push_back(static_cast<unsigned char>(r.Etat));     // 17
    o.push_back(static_cast<unsigned char>(r.Canal[0])); // 18
    o.push_back(static_cast<unsigned char>(r.Canal[1])); // 19
    Le32(o, r.Temps.Heure);                              // 20
    Le32(o, r.Temps.Minute);                             // 24
    Le32(o, r.Temps.Seconde);                            // 28
    Le32(o, r.Temps.Fraction);                           // 32
    Le32(o, r.Temps.NbJours);                            // 36
    return o;
}

inline std::vector<unsigned char> LireOctets(const std::string& Chemin) {
    std::ifstream f(Chemin, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(f)),
                                      std::istreambuf_iterator<char>());
}

inline void EcrireOctets(const std::string& Chemin, const std::vector<unsigned char>& o) {
    std::ofstream f(Chemin, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(o.data()), static_cast<std::streamsize>(o.size()));
}

// A fresh folder under the system's temporary folder, removed with the object.
class Dossier {
  public:
    explicit Dossier(const std::string& Nom) {
        Chemin_ = (std::filesystem::temp_directory_path() /
                   ("qv860-" + Nom + "-" + std::to_string(::getpid())))
                      .string();
        std::filesystem::remove_all(Chemin_);
        std::filesystem::create_directories(Chemin_);
    }
    ~Dossier() {
        std::error_code e;
        std::filesystem::remove_all(Chemin_, e);
    }
    std::string operator/(const std::string& Nom) const { return Chemin_ + "/" + Nom; }
    const std::string& Chemin() const { return Chemin_; }

  private:
    std::string Chemin_;
};

// The link record of a QV636 in mode CD (its number cell shows Num) on an open link with
// storage on.
inline void LienOuvert(int Modele = 636) {
    std::memset(&ZtComG, 0, sizeof ZtComG);
    ZtComG.Modele = Modele;
    ZtComG.Mode = 2;
    ZtComG.TypeCom = 1;
    ZtComG.StockageActif = 1;
    ZtComG.ZtComParam.NbDecimales = 2;
}

// Ids of the test panel "TestChrono.uir".
enum {
    TEST_PANEL = 1,
    TEST_TABLE = 2,
    TEST_TVAL = 17,
    TEST_TDANGER = 18,
    TEST_TINVAL = 19,
    TEST_INSERER = 30,
    TEST_DUPLIQUER = 31,
    TEST_IDENTIFIER = 32,
};

// Writes the test resource "TestChrono.uir" (folder TestChrono/) into Rep: one panel with a
// four-column table bound to the selection callback (its rows without labels: the number
// column numbers them) and the buttons of the time list.
inline std::string EcrireRessourceTest(const std::string& Rep) {
    const std::string Dossier = Rep + "/TestChrono";
    std::filesystem::create_directories(Dossier);
    auto Bouton = [](const char* Nom, int Id, const char* Cb, int x) {
        return std::string("  <widget class=\"QPushButton\" name=\"") + Nom +
               "\">\n   <property name=\"geometry\"><rect><x>" + std::to_string(x) +
               "</x><y>360</y><width>70</width><height>28</height></rect></property>\n"
               "   <property name=\"text\"><string>" +
               Nom + "</string></property>\n   <property name=\"ctrlId\" stdset=\"0\"><number>" +
               std::to_string(Id) +
               "</number></property>\n   <property name=\"ctrlKind\" stdset=\"0\"><string>command"
               "</string></property>\n   <property name=\"callback\" stdset=\"0\"><string>" +
               Cb + "</string></property>\n  </widget>\n";
    };
    std::string ui =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n <class>TABLE</class>\n"
        " <widget class=\"QWidget\" name=\"TABLE\">\n"
        "  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>560</width>"
        "<height>400</height></rect></property>\n"
        "  <property name=\"panelId\" stdset=\"0\"><number>1</number></property>\n"
        "  <widget class=\"QTableWidget\" name=\"MTAB\">\n"
        "   <property name=\"geometry\"><rect><x>10</x><y>10</y><width>330</width>"
        "<height>340</height></rect></property>\n"
        "   <property name=\"ctrlId\" stdset=\"0\"><number>2</number></property>\n"
        "   <property name=\"ctrlKind\" stdset=\"0\"><string>table</string></property>\n"
        "   <property name=\"callback\" stdset=\"0\"><string>FZtChrTable</string></property>\n"
        "   <attribute name=\"verticalHeaderVisible\"><bool>false</bool></attribute>\n"
        "   <column><property name=\"text\"><string>L</string></property></column>\n"
        "   <column><property name=\"text\"><string>N</string></property></column>\n"
        "   <column><property name=\"text\"><string>C</string></property></column>\n"
        "   <column><property name=\"text\"><string>T</string></property></column>\n"
        "  </widget>\n";
    ui += Bouton("TVAL", TEST_TVAL, "FZtChronoValider", 10);
    ui += Bouton("TDANGER", TEST_TDANGER, "FZtChronoDanger", 85);
    ui += Bouton("TINVAL", TEST_TINVAL, "FZtChronoInvalider", 160);
    ui += Bouton("INSERER", TEST_INSERER, "FZtChronoInserer", 235);
    ui += Bouton("DUPLIQUER", TEST_DUPLIQUER, "FZtChronoDupliquer", 310);
    ui += Bouton("IDENTIFIER", TEST_IDENTIFIER, "FZtChronoIdentifier", 385);
    ui += " </widget>\n</ui>\n";
    std::ofstream(Dossier + "/TABLE.ui") << ui;
    return Rep + "/TestChrono.uir";
}

} // namespace tl
