// Race files and the text report: the Save, Load and Print buttons of the race window,
// the race file ".q86race" (mode, count, the race records, then every competitor slot)
// and the text report made from what the race table shows.
#include "Q86Race.h"

#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FQ86Race.h"
#include "GenOutil.h"
#include "PlatUi.h"
#include "PlatUtil.h"
#include "Q86RaceInterne.h"
#include "ZtComDonnees.h"
#include "ZtModeles.h"

const char* const Q86RaceTxtFichierG[2][5] = {
    {"SAVE RACE ANALYSIS", "SAUVER ANALYSE COURSE", "SPAREN RENNEN ANALYSE", "SALVA ANALISI CORSA",
     ""},
    {"LOAD RACE ANALYSIS", "CHARGER ANALYSE COURSE", "LADEN RENNEN ANALYSE", "CARICA ANALISI CORSA",
     ""},
};

namespace {

constexpr std::size_t kTailleChemin = 260;
// A label or cell text of the report; names hold at most 63 characters.
constexpr std::size_t kTailleTexte = 256;
constexpr int kColonnesRapport = 7;
constexpr std::size_t kTailleCompetiteurs = sizeof(Q86RaceConcurrent) * Q86RACE_NB_SLOTS;

const char* const kDossierRace = "Race";
const char* const kFichierPrint = "ZtPrintRaceQ86.txt";

// Formats of columns 1 to 7 in the header and the rows of the report.
const char* const kFormats[kColonnesRapport] = {"|%6s|", "%24s|", "%16s|", "%4s|",
                                                "%14s|", "%14s|", "%14s|"};

// Appends a formatted text, however long.
void Ajouter(std::string& f, const char* Format, ...) __attribute__((format(printf, 2, 3)));
void Ajouter(std::string& f, const char* Format, ...) {
    char Court[256];
    std::va_list a;
    va_start(a, Format);
    std::va_list b;
    va_copy(b, a);
    const int n = std::vsnprintf(Court, sizeof Court, Format, a);
    va_end(a);
    if (n > 0 && static_cast<std::size_t>(n) < sizeof Court) {
        f.append(Court, static_cast<std::size_t>(n));
    } else if (n > 0) {
        std::vector<char> Long(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(Long.data(), Long.size(), Format, b);
        f.append(Long.data(), static_cast<std::size_t>(n));
    }
    va_end(b);
}

void EcrireRegle(std::string& f) {
    f += '|';
    f.append(98, '-');
    f += "|\n";
}

// The last 13 characters of a time cell, right-aligned in 13.
void Queue(const char* Texte, char (&Dest)[14]) {
    std::size_t n = std::strlen(Texte);
    std::size_t garde = n > 13 ? 13 : n;
    std::memset(Dest, ' ', 13 - garde);
    std::memcpy(Dest + 13 - garde, Texte + n - garde, garde);
    Dest[13] = '\0';
}

void LireEcrire(std::string& f, int Fen, int Ligne, int Colonne, const char* Format) {
    char t[kTailleTexte] = "";
    if (Ligne == 0) {
        GetTableColumnAttribute(Fen, FQ86R_TAB, Colonne, ATTR_LABEL_TEXT, t);
        Ajouter(f, Format, t);
        return;
    }
    GetTableCellVal(Fen, FQ86R_TAB, MakePoint(Colonne, Ligne), t);
    if (Colonne <= 4) {
        Ajouter(f, Format, t);
        return;
    }
    char q[14];
    Queue(t, q);
    Ajouter(f, Format, q);
}

// The race file's name beside the report: "Final.txt" (or "Final.TXT") gives
// "Final.q86race". A name without the "txt" ending gets ".q86race" added; false when it
// would not fit a path.
bool NomFichierRace(const char* Rapport, char (&Dest)[kTailleChemin]) {
    std::size_t n = std::strlen(Rapport);
    bool txt = n >= 4 && Rapport[n - 4] == '.';
    for (std::size_t i = 0; txt && i < 3; ++i)
        txt = std::tolower(static_cast<unsigned char>(Rapport[n - 3 + i])) == "txt"[i];
    std::size_t base = txt ? n - 3 : n;
    const char* ajout = txt ? "q86race" : ".q86race";
    if (base + std::strlen(ajout) >= sizeof Dest) return false;
    std::memcpy(Dest, Rapport, base);
    std::strcpy(Dest + base, ajout);
    return true;
}

int32_t LireI32(const unsigned char* p) {
    uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                 static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    return static_cast<int32_t>(v);
}

void EcrireI32(std::string& f, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    const char b[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                       static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
    f.append(b, sizeof b);
}

// The device modes a race file may carry (those of the link record).
bool ModeConnu(int32_t Mode) {
    return Mode >= ZT_MODE_STOPWATCH && Mode <= ZT_MODE_SET_CD;
}

} // namespace

// ---- text report ---------------------------------------------------------------------

int Q86RaceSauverAscii(const char* Chemin) {
    if (!Chemin) return 0;
    std::string f;
    int Mois = 0, Jour = 0, An = 0, h = 0, mi = 0, s = 0;
    GetSystemDate(&Mois, &Jour, &An);
    GetSystemTime(&h, &mi, &s);
    const char* NomMode = Q86RaceNomMode(ZtComG.Edition, ZtComG.Mode);
    char Nom[kTailleChemin] = "";
    PlatCheminVersTexte(Chemin, Nom, sizeof Nom);
    Ajouter(f, "FILE : %s\n", Nom);
    Ajouter(f, "Date : %02d/%02d/%04d\n", Jour, Mois, An);
    Ajouter(f, "Time : %02d:%02d:%02d\n", h, mi, s);
    f += "\n";
    Ajouter(f, "%s\n", NomMode);
    f += "\n";
    EcrireRegle(f);
    for (int c = 1; c <= kColonnesRapport; ++c)
        LireEcrire(f, Q86RaceFenG, 0, c, kFormats[c - 1]);
    f += "\n";
    EcrireRegle(f);
    int n = 0;
    GetNumTableRows(Q86RaceFenG, FQ86R_TAB, &n);
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= kColonnesRapport; ++c)
            LireEcrire(f, Q86RaceFenG, r, c, kFormats[c - 1]);
        f += "\n";
    }
    EcrireRegle(f);
    return PlatEcrireFichier(Chemin, f.data(), f.size()) == 0 ? 1 : 0;
}

// ---- race file -------------------------------------------------------------------------

int Q86RaceSauverFichier(const char* Chemin) {
    if (!Chemin || !Q86RaceCrG || !Q86RaceConcurrentG) return 0;
    int n = Q86RaceNbCrG < 0 ? 0 : Q86RaceNbCrG > Q86RACE_NB_MAX ? Q86RACE_NB_MAX : Q86RaceNbCrG;
    std::string f;
    f.reserve(8 + sizeof(Q86RaceCr) * static_cast<std::size_t>(n) + kTailleCompetiteurs);
    EcrireI32(f, ZtComG.Mode);
    EcrireI32(f, n);
    f.append(reinterpret_cast<const char*>(Q86RaceCrG),
             sizeof(Q86RaceCr) * static_cast<std::size_t>(n));
    // The competitors of the last import, then zero bytes up to the 10,000th slot: what an
    // earlier, longer import left behind them is not carried into the file.
    const std::size_t Nb =
        static_cast<std::size_t>(Q86RaceNbConcurrentG < 0                  ? 0
                                 : Q86RaceNbConcurrentG > Q86RACE_NB_SLOTS ? Q86RACE_NB_SLOTS
                                                                           : Q86RaceNbConcurrentG);
    f.append(reinterpret_cast<const char*>(Q86RaceConcurrentG), sizeof(Q86RaceConcurrent) * Nb);
    f.append(sizeof(Q86RaceConcurrent) * (Q86RACE_NB_SLOTS - Nb), '\0');
    return PlatEcrireFichier(Chemin, f.data(), f.size()) == 0 ? 1 : 0;
}

char Q86RaceChargerFichier(const char* Chemin) {
    if (!Chemin || !Q86RaceCrG || !Q86RaceConcurrentG) return 0;
    // Only a regular file is read: a pipe or a device is refused before it is opened.
    std::FILE* f = PlatOuvrirLecture(Chemin);
    if (!f) return 0;
    // Everything is read before anything changes: a file whose mode is not a device mode,
    // whose count lies outside 0 to 9999 or that holds fewer bytes than its count needs is
    // refused whole.
    unsigned char tete[8];
    bool ok = std::fread(tete, 1, sizeof tete, f) == sizeof tete;
    const int32_t Mode = ok ? LireI32(tete) : 0;
    const int32_t n = ok ? LireI32(tete + 4) : 0;
    ok = ok && ModeConnu(Mode) && n >= 0 && n <= Q86RACE_NB_MAX;
    std::vector<unsigned char> corps;
    if (ok) {
        corps.resize(sizeof(Q86RaceCr) * static_cast<std::size_t>(n) + kTailleCompetiteurs);
        ok = std::fread(corps.data(), 1, corps.size(), f) == corps.size();
    }
    std::fclose(f);
    if (!ok) return 0;
    ZtComG.Mode = Mode;
    Q86RaceNbCrG = n;
    Q86RaceEditionG = ZtComG.Edition; // the file keeps no edition: the one in force
    std::memcpy(Q86RaceCrG, corps.data(), sizeof(Q86RaceCr) * static_cast<std::size_t>(n));
    std::memcpy(Q86RaceConcurrentG, corps.data() + sizeof(Q86RaceCr) * static_cast<std::size_t>(n),
                kTailleCompetiteurs);
    // The competitors of the file are its leading slots that hold a number, as an import
    // leaves them: the rows find their names as far as the file holds them.
    int Nb = 0;
    while (Nb < Q86RACE_NB_SLOTS && Q86RaceConcurrentG[Nb].Num >= 1)
        ++Nb;
    Q86RaceNbConcurrentG = Nb;
    return 1;
}

// ---- buttons -------------------------------------------------------------------------------

namespace {

// The race window dimmed from before the file dialog until after the work on the chosen
// file (none after a cancel). Dialogue 0 is the save dialog, 1 the load dialog.
template <class Travail> void AvecFichierChoisi(int Dialogue, const char* Motif, Travail Faire) {
    SetPanelAttribute(Q86RaceFenG, ATTR_DIMMED, 1);
    char Chemin[kTailleChemin] = "";
    int r = FileSelectPopup(kDossierRace, Motif, Motif,
                            Q86RaceTxtFichierG[Dialogue][Q86RaceLangue(Q86RaceLangueG)],
                            Dialogue == 0 ? VAL_SAVE_BUTTON : VAL_LOAD_BUTTON, 0, 1, 1, 0, Chemin);
    if (r == PLAT_CHEMIN_TROP_LONG)
        Q86RaceErreurCheminLong(Chemin, Dialogue == 1);
    else if (r == VAL_EXISTING_FILE_SELECTED || r == VAL_NEW_FILE_SELECTED)
        Faire(Chemin);
    SetPanelAttribute(Q86RaceFenG, ATTR_DIMMED, 0);
}

} // namespace

Q86RACE_CTRL_CALLBACK(FQ86RaceSauver) {
    if (event != EVENT_COMMIT) return 0;
    // Both files or, when the race file's name does not fit, neither; a file that could
    // not be written is named in an error (the race file first) and keeps its old content.
    AvecFichierChoisi(0, "*.txt", [](const char* Chemin) {
        char Race[kTailleChemin];
        if (!NomFichierRace(Chemin, Race)) {
            Q86RaceErreurCheminLong(Chemin, false);
            return;
        }
        const bool RaceEcrit = Q86RaceSauverFichier(Race) != 0;
        const bool RapportEcrit = Q86RaceSauverAscii(Chemin) != 0;
        if (!RaceEcrit) Q86RaceErreurFichier(Race);
        if (!RapportEcrit) Q86RaceErreurFichier(Chemin);
    });
    return 0;
}

Q86RACE_CTRL_CALLBACK(FQ86RaceCharger) {
    if (event != EVENT_COMMIT) return 0;
    // A file that cannot be opened or is refused is named in an error; the records, the
    // competitors and the table stay as they were.
    AvecFichierChoisi(1, "*.q86race", [](const char* Chemin) {
        if (!Q86RaceChargerFichier(Chemin)) {
            Q86RaceErreurNonCharge(Chemin);
            return;
        }
        Q86RaceAfficher();
    });
    return 0;
}

Q86RACE_CTRL_CALLBACK(FQ86RacePrint) {
    if (event != EVENT_COMMIT) return 0;
    SetWaitCursor(1);
    char Chemin[kTailleChemin];
    // A report that could not be written is told, and no viewer shows an older one; one
    // written that no viewer could show is told too, so that the user opens it another way:
    // at once when the opener cannot start, or once it has failed (the window goes on
    // meanwhile, the viewer may stay open as long as the user likes). A path that does not
    // fit is not cut: nothing is written then.
    if (GenCheminImpression(kFichierPrint, Chemin, sizeof Chemin)) {
        if (!Q86RaceSauverAscii(Chemin))
            Q86RaceErreurFichier(Chemin);
        else if (OpenDocumentInDefaultViewer(Chemin, 0, Q86RaceErreurVisionneuseEchouee) != 0)
            Q86RaceErreurSansVisionneuse(Chemin);
    }
    SetWaitCursor(0);
    return 0;
}
