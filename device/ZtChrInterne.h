// What the sources of the time list share among themselves: the bounded text writers of
// the time and row texts, the model test, the record rows of the table, and the steps of
// the time store that the table's opening and text export call.
#pragma once

#include <cstddef>

#include "ZtChrono.h"

namespace ZtChrInterne {

// ---- texts ------------------------------------------------------------------------------

// The bytes from Debut to Fin into Dst, cut to Taille - 1 bytes and terminated.
void Poser(char* Dst, std::size_t Taille, const char* Debut, const char* Fin);
// Bounded copy: at most Taille - 1 bytes, always terminated.
void Copier(char* Dst, std::size_t Taille, const char* Src);
// A whole number right-aligned in Largeur characters.
void Nombre(char* Dst, std::size_t Taille, long long v, int Largeur);
// The fixed-point text of a value with Precision decimals, independent of the C locale.
// Writes "0" on failure (a value too large for the buffer).
void TexteFixe(char* Txt, std::size_t Taille, double Val, int Precision);
// The connected model is the QV-860.
bool Qv860();

// ---- table ------------------------------------------------------------------------------

// Row Ligne of the table holds a record of the list.
bool LigneEnregistrement(int Ligne);

// ---- time store -------------------------------------------------------------------------

// Allocates the list when it has no buffer yet, empties it and takes Rep\Fichier as the
// time file of the run, the empty list as what it last held.
void OuvrirListe(const char* Rep, const char* Fichier);
// The full list dropped an admitted record: the first drop since the list last had room
// is kept to be told (ZtChrPerteListePleine).
void PerteListePleine();
// Writes the boxed text table of Nb rows of cell texts, as ZtChrSauverAsciiTable does.
int EcrireAsciiTable(const char* Chemin, const char* Titre, const char* TitreTemps,
                     const ZtChrTextesLigne* Lignes, int Nb);

} // namespace ZtChrInterne
