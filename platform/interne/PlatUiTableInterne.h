// Inside the platform layer only: the table control. Its cells live in a model of its own,
// one small record per cell, and the view asks it only for the cells it draws.
#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QTableView>

#include <cstdint>
#include <string>
#include <vector>

// One cell: its text as 1252 bytes, its colour and text size when it was given them.
struct PlatCelluleTable {
    std::string Texte;
    QRgb Fond = 0;
    std::int16_t Police = -1; // among the model's fonts; -1: the table's own
    bool Ecrite = false;      // a value was written
    bool AFond = false;       // a colour of its own
};

// A column label: its text, and its colour and font when it was given them.
struct PlatEntete {
    QString Texte;
    QColor Couleur; // invalid: the header's own
    QFont Police;
    bool APolice = false;
};

class PlatTableModele : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit PlatTableModele(QObject* Parent) : QAbstractTableModel(Parent) {}

    int rowCount(const QModelIndex& p = QModelIndex()) const override {
        return p.isValid() ? 0 : NbLignes;
    }
    int columnCount(const QModelIndex& p = QModelIndex()) const override {
        return p.isValid() ? 0 : NbColonnes;
    }
    QVariant data(const QModelIndex& i, int Role) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int Role) override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    QVariant headerData(int Section, Qt::Orientation o, int Role) const override;

    int Lignes() const { return NbLignes; }
    int Colonnes() const { return NbColonnes; }
    // Counted from 0, inside the table.
    PlatCelluleTable& Cellule(int Ligne, int Colonne) {
        return Cellules[static_cast<std::size_t>(Ligne) * static_cast<std::size_t>(NbColonnes) +
                        static_cast<std::size_t>(Colonne)];
    }
    const PlatCelluleTable& Cellule(int Ligne, int Colonne) const {
        return Cellules[static_cast<std::size_t>(Ligne) * static_cast<std::size_t>(NbColonnes) +
                        static_cast<std::size_t>(Colonne)];
    }

    // Columns given by the resource; labels numbered from 1 where it gives none.
    void FixerColonnes(const std::vector<PlatEntete>& Entetes);
    // Each of these tells the view once.
    void InsererLignes(int Debut, int Nb);
    void RetirerLignes(int Debut, int Nb);
    // Stable sort of rows l0..l1-1 on column Cle; only columns c0..c1-1 move.
    void Trier(int l0, int l1, int c0, int c1, int Cle, bool Descendant);
    // Cells l0..l1-1, c0..c1-1 changed: the view hears of them all at once, when events
    // are next handled.
    void Changees(int l0, int c0, int l1, int c1);
    // Index of a font among the model's fonts, added when new.
    std::int16_t IndicePolice(const QFont& Police);
    const QFont& Police(int Indice) const { return Polices[static_cast<std::size_t>(Indice)]; }

    PlatEntete& Entete(int Colonne) { return Entetes[static_cast<std::size_t>(Colonne)]; }
    void EnteteChangee(int Colonne) { emit headerDataChanged(Qt::Horizontal, Colonne, Colonne); }
    // Editable columns.
    void FixerEditable(int Colonne, bool Editable);

  private:
    void Annoncer();

    int NbLignes = 0;
    int NbColonnes = 0;
    std::vector<PlatCelluleTable> Cellules; // row after row
    std::vector<PlatEntete> Entetes;
    std::vector<char> Editables;
    std::vector<QFont> Polices;
    int DernierePolice = -1;
    // The changed cells not yet told to the view, as one rectangle.
    bool Attente = false;
    int A0 = 0, A1 = 0, B0 = 0, B1 = 0; // rows A0..A1-1, columns B0..B1-1
};

class PlatTableVue : public QTableView {
    Q_OBJECT
  public:
    explicit PlatTableVue(QWidget* Parent);
    PlatTableModele* Modele() const { return M; }
    // Above zero while the platform changes the table: no events for the program then.
    int Silence = 0;

  protected:
    void focusInEvent(QFocusEvent* e) override;

  private:
    PlatTableModele* M;
};

// The table control of a resource, made by the loader.
QWidget* PlatUiTableNouvelle(QWidget* Parent);
// Gives the tables of a loaded panel the columns its resource file describes.
void PlatUiTableColonnesRessource(QWidget* Panneau, const QByteArray& Ressource);
