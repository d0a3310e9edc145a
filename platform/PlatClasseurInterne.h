// Inside the platform layer only: the workbook readers behind PlatClasseur.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

struct PlatCellule {
    enum Genre : uint8_t { Vide, Nombre, Texte, Booleen, Erreur };
    Genre G = Vide;
    double N = 0;  // Nombre; Booleen 0 or 1
    std::string T; // Texte and Erreur, in UTF-8
};

// Cells of one worksheet by row and column, both from 1; empty cells are absent.
using PlatFeuilleCellules = std::unordered_map<uint64_t, PlatCellule>;
inline uint64_t PlatCleCellule(uint32_t Ligne, uint32_t Colonne) {
    return (uint64_t(Ligne) << 32) | Colonne;
}

class PlatLecteurClasseur {
  public:
    virtual ~PlatLecteurClasseur() = default;
    virtual int NbFeuilles() const = 0;
    // Reads the worksheet of index Index (from 0) into Cellules; 0 or an EXR_ code.
    virtual int LireFeuille(int Index, PlatFeuilleCellules& Cellules) = 0;
};

// Each returns null with Erreur set when the file is not a readable workbook of its kind.
std::unique_ptr<PlatLecteurClasseur> PlatOuvrirXlsx(const std::string& CheminNatif, int& Erreur);
std::unique_ptr<PlatLecteurClasseur> PlatOuvrirXls(const std::string& CheminNatif, int& Erreur);

// "A1" to row 1, column 1; false for anything that is not a cell name within the
// largest sheet (column XFD, row 1,048,576).
bool PlatNomCellule(const char* Nom, uint32_t& Ligne, uint32_t& Colonne);
