// Serial link with the chronometer and the device command set.
#include "ZtCom.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "GenTxt.h"
#include "PlatRs232.h"
#include "PlatUtil.h"
#include "ZtComDonnees.h"
#include "ZtComGere.h"

uint8_t ZtComAckAttenduG = 0;
double ZtComTempsEmissionG = 0.0;
int ZtComErreurG = 0;
char ZtComTitreErreurG[ZTCOM_TAILLE_ERREUR] = "";
char ZtComTexteErreurG[ZTCOM_TAILLE_ERREUR] = "";
char ZtComMessageOuvertureG[ZTCOM_TAILLE_OUVERTURE] = "";
char ZtComBufReceptionG[ZTCOM_TAILLE_RECEPTION] = "";
char ZtComMessageG[ZTCOM_TAILLE_MESSAGE] = "";
int ZtComPanelDebugG = 0;

namespace {

enum { TAB = 9, CR = 13, LF = 10 };

// Outcome of the last RsReception, for the loop of the line-feed callback.
enum ResultatLecture { LECTURE_FAITE, LECTURE_VIDE, LECTURE_ERREUR_PORT };
ResultatLecture resultatLectureG = LECTURE_VIDE;

// Set while the bytes being read belong to a line that did not end within one read
// (longer than the reception buffer, or cut by the port time-out): they are the tail of
// a line already handled and are dropped up to its line feed.
bool suiteDeLigneG = false;

// Set while the pending error is only the report of a line that the port dropped for
// being longer than its queue: the lines queued behind it are sound, and the recovery
// keeps them.
bool erreurLigneSeuleG = false;

// Set while the lines that came before a hang-up are read out, before the loss is told.
bool lectureAvantPerteG = false;

// The messages held back (ZtComRetenirMessages), in their order of arrival, while
// retenirG is set.
bool retenirG = false;
std::deque<std::string> retenusG;
// Set while the chronometer's clock was asked for ("!T") and its reply is awaited.
bool horlogeDemandeeG = false;

bool RetenusPleins() {
    return retenirG && retenusG.size() >= static_cast<std::size_t>(ZTCOM_RETENUES_MAX);
}

// The message just read: decoded, or held back while the program decides whether it takes
// what this chronometer sends.
void Traiter() {
    if (retenirG && ZtComMessageSpontane(horlogeDemandeeG)) {
        retenusG.emplace_back(ZtComMessageG, strnlen(ZtComMessageG, ZTCOM_MESSAGE_MAX));
        return;
    }
    ZtComTraiterMessage();
}

// Longest run of the reception callback, in seconds: the lines left after it are read
// at the next event processing, so that the window answers during a burst.
constexpr double kTrancheLecture = 0.02;

bool PortOuvert() {
    return ZtComG.TypeCom == 1 || ZtComG.TypeCom == 2;
}

// A link message of the language table, read within its entry whether terminated or
// not. The copies rotate so that a title and a text can be taken in the same call.
const char* Mes(int i) {
    static char copies[4][GEN_TAILLE_MESCOM];
    static int suivante = 0;
    if (i < 0 || i >= GEN_NB_MESCOM) return "";
    char* copie = copies[suivante];
    suivante = (suivante + 1) % 4;
    std::snprintf(copie, GEN_TAILLE_MESCOM, "%.*s",
                  static_cast<int>(strnlen(GMesComG[i], GEN_TAILLE_MESCOM - 1)), GMesComG[i]);
    return copie;
}

// Formats a language text that carries one integer conversion ("%d", with optional flags
// and width) for the port number. Only that conversion is honoured: "%%" gives '%', any
// other '%' is copied as it stands, so a text from the language file can never make the
// formatting read arguments that are not there.
void FormaterAvecPort(char* dest, std::size_t taille, const char* modele, int port) {
    std::size_t n = 0;
    bool fait = false;
    auto ajouter = [&](char c) {
        if (n + 1 < taille) dest[n++] = c;
    };
    for (std::size_t i = 0; modele[i] != '\0'; ++i) {
        char c = modele[i];
        if (c != '%') {
            ajouter(c);
            continue;
        }
        if (modele[i + 1] == '%') {
            ajouter('%');
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (modele[j] != '\0' && std::strchr("-+ 0#", modele[j]) != nullptr && j - i < 8)
            ++j;
        while (modele[j] >= '0' && modele[j] <= '9' && j - i < 8)
            ++j;
        if (!fait && (modele[j] == 'd' || modele[j] == 'i')) {
            char conversion[16];
            std::snprintf(conversion, sizeof conversion, "%.*sd", static_cast<int>(j - i),
                          modele + i);
            char nombre[48];
            std::snprintf(nombre, sizeof nombre, conversion, port);
            for (const char* p = nombre; *p != '\0'; ++p)
                ajouter(*p);
            fait = true;
            i = j;
        } else {
            ajouter('%');
        }
    }
    if (taille > 0) dest[n] = '\0';
}

// Records that a command text does not fit its buffer: nothing is sent.
void SignalerTexteTropLong() {
    ZtComSignalerErreur(Mes(GEN_MESCOM_ERREUR_LIAISON), GetRS232ErrorString(RS232_ERR_PARAMETRE));
}

// Formats a command text into buf; false (and a link error) when it does not fit.
bool Formater(char* buf, std::size_t taille, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
bool Formater(char* buf, std::size_t taille, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buf, taille, format, args);
    va_end(args);
    if (n < 0 || static_cast<std::size_t>(n) >= taille) {
        buf[0] = '\0';
        SignalerTexteTropLong();
        return false;
    }
    return true;
}

// Sends one command text and waits for its acknowledgement.
void Envoyer(const char* texte) {
    ZtComEmission(texte);
    ZtComAttendreAck();
}

// Builds one command in a buffer of N bytes (the command's own limit) and sends it.
// Nothing at all happens while the link is closed.
template <std::size_t N, class... Args> void Commander(const char* format, Args... args) {
    if (ZtComG.TypeCom == 0) return;
    char texte[N];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    if (Formater(texte, sizeof texte, format, args...)) Envoyer(texte);
#pragma GCC diagnostic pop
}

// The digit of a channel character '0' to '9'; -1 for any other character.
int ChiffreCanal(char canal) {
    return canal >= '0' && canal <= '9' ? canal - '0' : -1;
}

void LireLignesAvantPerte();

// The chronometer has gone away: every whole line it sent before is read and decoded
// first (the end of a memory download, say, right before it is switched off), then the
// loss is said once and the link is closed. Nothing will answer the command that may be
// waiting.
void PerdreLien() {
    if (lectureAvantPerteG) return; // told once the lines are read
    LireLignesAvantPerte();
    ZtComSignalerErreur(Mes(GEN_MESCOM_ERREUR_CONNEXION), Mes(GEN_MESCOM_LIEN_PERDU));
    ZtComAckAttenduG = 0;
    suiteDeLigneG = false;
    resultatLectureG = LECTURE_ERREUR_PORT;
    ZtComQuitter();
}

// A line longer than the port's queue was dropped by the port.
void SignalerLigneTropLongue() {
    const bool seule = ZtComErreurG == 0 || erreurLigneSeuleG;
    ZtComSignalerErreur(Mes(GEN_MESCOM_ERREUR_LIAISON), Mes(GEN_MESCOM_LIGNE_TROP_LONGUE));
    erreurLigneSeuleG = seule;
}

// Reads the port status before a read or a write and reports what it says; false when
// the read or the write cannot take place (the link may be closed then). The status
// bits of the platform tell of events that are over when they are read, except a device
// gone; any other status is waited out for the port delay, without processing events.
bool ControlerPort(int ErreurIo) {
    constexpr int kConnus = COMSTAT_ENTREE_PERDUE | COMSTAT_ERREUR_IO | COMSTAT_DEVICE_PERDU;
    int statut = GetComStat(ZtComG.Port);
    const double debut = Timer();
    for (;;) {
        if (statut < 0) {
            ZtComSignalerErreur(Mes(GEN_MESCOM_ERREUR_LIAISON), GetRS232ErrorString(statut));
            return false;
        }
        if (statut & COMSTAT_DEVICE_PERDU) {
            if (!lectureAvantPerteG) {
                PerdreLien();
                return false;
            }
            // While the lines of a device gone are read out: they can be read, but
            // nothing can be written any more (a command is not awaited then).
            if (ErreurIo != RS232_ERR_LECTURE) {
                ZtComSignalerErreur(Mes(GEN_MESCOM_ERREUR_CONNEXION), Mes(GEN_MESCOM_LIEN_PERDU));
                return false;
            }
            statut &= ~COMSTAT_DEVICE_PERDU;
        }
        if (statut & COMSTAT_ENTREE_PERDUE) SignalerLigneTropLongue();
        if (statut & COMSTAT_ERREUR_IO)
            ZtComSignalerErreur(Mes(GEN_MESCOM_ERREUR_LIAISON), GetRS232ErrorString(ErreurIo));
        if ((statut & ~kConnus) == 0) return true;
        if (Timer() - debut >= ZTCOM_DELAI_PORT) break;
        statut = GetComStat(ZtComG.Port);
    }
    ZtComSignalerErreur(Mes(GEN_MESCOM_ERREUR_LIAISON), Mes(GEN_MESCOM_PORT_OCCUPE));
    return false;
}

// Reads and decodes, in order, every whole line still queued on the port of a device
// gone, all in this one call: nothing more will come, and nothing calls again for them.
void LireLignesAvantPerte() {
    if (!PortOuvert()) return;
    lectureAvantPerteG = true;
    while (PortOuvert() && !RetenusPleins() && PlatComLongueurLigne(ZtComG.Port, LF) > 0) {
        if (RsReception() == 1) Traiter();
        if (resultatLectureG != LECTURE_FAITE) break;
    }
    lectureAvantPerteG = false;
}

} // namespace

// ---- errors -------------------------------------------------------------------------

void ZtComSignalerErreur(const char* title, const char* text) {
    ZtComErreurG = 1;
    erreurLigneSeuleG = false;
    if (title != nullptr) std::snprintf(ZtComTitreErreurG, sizeof ZtComTitreErreurG, "%s", title);
    if (text != nullptr) std::snprintf(ZtComTexteErreurG, sizeof ZtComTexteErreurG, "%s", text);
}

int ZtComErreur(void) {
    return ZtComErreurG;
}

void ZtComTexteErreur(char* title, char* text) {
    if (title != nullptr) std::snprintf(title, ZTCOM_TAILLE_ERREUR, "%s", ZtComTitreErreurG);
    if (text != nullptr) std::snprintf(text, ZTCOM_TAILLE_ERREUR, "%s", ZtComTexteErreurG);
}

void ZtComDeplanter(void) {
    ZtComErreurG = 0;
    ZtComAckAttenduG = 0;
    if (PortOuvert()) {
        // After a dropped over-long line alone, what is queued is sound: it stays.
        if (!erreurLigneSeuleG) {
            FlushInQ(ZtComG.Port);
            suiteDeLigneG = false; // what comes after the flush starts a line
        }
        FlushOutQ(ZtComG.Port);
    }
    erreurLigneSeuleG = false;
}

void ZtComErreurOuverture(int result) {
    if (result < 1) return;
    FormaterAvecPort(ZtComMessageOuvertureG, sizeof ZtComMessageOuvertureG,
                     Mes(result > 1 ? GEN_MESCOM_SANS_REPONSE : GEN_MESCOM_PORT_NON_OUVERT),
                     ZtComG.Port);
    ZtComSignalerErreur(Mes(GEN_MESCOM_ERREUR_CONNEXION), ZtComMessageOuvertureG);
}

void ZtComTracer(const char* text) {
    (void)text;
}

uint16_t ZtComCalculerChecksum(const char* text) {
    uint32_t somme = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p)
        if (*p != '#') somme += *p;
    return static_cast<uint16_t>(somme & 0xFFFF);
}

long ZtComVitesseDuCode(int code) {
    switch (code) {
    case 0:
        return 2400;
    case 3:
        return 38400;
    case 4:
        return 57600;
    default:
        return 9600;
    }
}

// ---- opening and closing --------------------------------------------------------------

int ZtComOuvrirPort(int type) {
    int erreur = OpenComConfig(ZtComG.Port, "", ZtComG.Vitesse, 0, 8, 1, ZTCOM_TAILLE_QUEUE,
                               ZTCOM_TAILLE_QUEUE);
    if (erreur >= 0) {
        SetComTime(ZtComG.Port, ZTCOM_DELAI_PORT);
        erreur = ReturnRS232Err();
    }
    if (erreur < 0) return 1;

    ZtComG.TypeCom = static_cast<uint8_t>(type);
    FlushInQ(ZtComG.Port);
    FlushOutQ(ZtComG.Port);
    suiteDeLigneG = false;
    retenusG.clear(); // what was held came before this opening, as what was flushed
    InstallComCallback(ZtComG.Port, LWRS_RXFLAG | LWRS_PERDU, 0, LF, RsDetectFlag, nullptr);

    if (ZtComErreurG != 0) return 0;
    ZtComLireSN();
    if (ZtComErreurG != 0) {
        ZtComDeplanter();
        ZtComG.TypeCom = 0;
        return 2;
    }
    ZtComG.TypeCom = static_cast<uint8_t>(type);
    return 0;
}

int ZtComOuvrir(int type) {
    ZtComG.TypeCom = 0;
    ZtComG.ModeLocal = 0;
    ZtComAckAttenduG = 0;
    int r = 0;
    if (type == 1 || type == 2) {
        r = ZtComOuvrirPort(type);
        if (r == 0) {
            ZtComG.TypeCom = static_cast<uint8_t>(type);
        } else {
            ZtComG.TypeCom = 0;
            CloseCom(ZtComG.Port);
            ZtComErreurOuverture(r);
        }
    } else if (type == 10) {
        ZtComG.TypeCom = 10;
    }
    return (ZtComG.TypeCom == 0 || r != 0) ? 1 : 0;
}

void ZtComQuitter(void) {
    if (PortOuvert()) {
        CloseCom(ZtComG.Port);
    } else if (ZtComG.TypeCom == 10) {
        SuspendTimerCallbacks();
        ResumeTimerCallbacks();
    }
    ZtComRaz(&ZtComG, &ZtCrG);
}

// ---- emission -------------------------------------------------------------------------

void RsEmission(const char* text) {
    if (!ControlerPort(RS232_ERR_ECRITURE)) return;
    char trame[ZTCOM_TAILLE_TRAME];
    int n;
    if (ZtComG.TypeCom == 1)
        n = std::snprintf(trame, sizeof trame, "#%s%c%04X%c%c", text, TAB,
                          ZtComCalculerChecksum(text), CR, LF);
    else
        n = std::snprintf(trame, sizeof trame, "#%s%c%c", text, CR, LF);
    if (n < 0 || n >= static_cast<int>(sizeof trame)) {
        // A frame that does not fit is refused whole rather than sent cut.
        SignalerTexteTropLong();
        return;
    }
    int ecrits = ComWrt(ZtComG.Port, trame, n);
    if (ecrits == RS232_ERR_DEVICE_PERDU)
        PerdreLien();
    else if (ecrits < 0)
        ZtComSignalerErreur(Mes(GEN_MESCOM_ERREUR_LIAISON), GetRS232ErrorString(ecrits));
}

void ZtComEmission(const char* text) {
    if (ZtComG.TypeCom == 0 || ZtComAckAttenduG != 0) return;
    if (text == nullptr) text = "";
    if (PortOuvert()) RsEmission(text);
    if (ZtComErreurG == 0) {
        ZtComAckAttenduG = 1;
        ZtComTempsEmissionG = Timer();
        ZtComTracer(text);
    }
}

void ZtComAttendreAck(void) {
    if (ZtComG.TypeCom == 0) return;
    // A link that closes meanwhile (the chronometer went away) ends the wait.
    while (ZtComAckAttenduG != 0 && ZtComG.TypeCom != 0 &&
           Timer() - ZtComTempsEmissionG < ZTCOM_DELAI_ACK)
        ProcessSystemEvents();
    if (ZtComAckAttenduG != 0 && ZtComG.TypeCom != 0)
        ZtComSignalerErreur(Mes(GEN_MESCOM_ERREUR_COMMANDE), Mes(GEN_MESCOM_SANS_ACQUIT));
}

// ---- reception ------------------------------------------------------------------------

char RsReception(void) {
    resultatLectureG = LECTURE_ERREUR_PORT;
    if (!ControlerPort(RS232_ERR_LECTURE)) return 0;
    std::memset(ZtComBufReceptionG, 0, sizeof ZtComBufReceptionG);
    int n = ComRdTerm(ZtComG.Port, ZtComBufReceptionG, sizeof ZtComBufReceptionG, LF);
    if (n == RS232_ERR_DEVICE_PERDU) {
        PerdreLien();
        return 0;
    }
    if (n < 0) {
        ZtComSignalerErreur(Mes(GEN_MESCOM_ERREUR_LIAISON), GetRS232ErrorString(n));
        return 0;
    }
    if (n > static_cast<int>(sizeof ZtComBufReceptionG)) n = sizeof ZtComBufReceptionG;
    if (n == 0) {
        resultatLectureG = LECTURE_VIDE;
        return 0;
    }
    resultatLectureG = LECTURE_FAITE;

    bool finDeLigne = ZtComBufReceptionG[n - 1] == LF;
    bool suite = suiteDeLigneG;
    suiteDeLigneG = !finDeLigne;
    if (suite) return 0;

    // The line without its line end.
    int longueur = n;
    if (finDeLigne) {
        --longueur;
        if (longueur > 0 && ZtComBufReceptionG[longueur - 1] == CR) --longueur;
    }

    std::memset(ZtComMessageG, 0, sizeof ZtComMessageG);
    int i = 0;
    while (i < longueur && i < ZTCOM_MESSAGE_MAX && ZtComBufReceptionG[i] != TAB) {
        ZtComMessageG[i] = ZtComBufReceptionG[i];
        ++i;
    }
    if (ZtComG.TypeCom != 1) return 1;

    if (i >= longueur || ZtComBufReceptionG[i] != TAB) return 0;
    char hex[5] = {};
    for (int k = 0; k < 4 && i + 1 + k < longueur; ++k)
        hex[k] = ZtComBufReceptionG[i + 1 + k];
    unsigned int somme = 0;
    if (std::sscanf(hex, "%4x", &somme) == 1 && somme == ZtComCalculerChecksum(ZtComMessageG))
        return 1;
    ZtComSignalerErreur(Mes(GEN_MESCOM_ERREUR_LIAISON), Mes(GEN_MESCOM_ERREUR_CHECKSUM));
    return 0;
}

void RsDetectFlag(int port, int event, void* data) {
    (void)port;
    (void)event;
    (void)data;
    // Whole lines only: a line still coming is read once its line feed is queued, so
    // that nothing here waits on the port. The lines left after the time slice are read
    // at the next event processing (the platform calls again for them).
    // The status first: a line dropped by the port, or a device gone, is told even when
    // no line follows.
    if (!PortOuvert() || !ControlerPort(RS232_ERR_LECTURE)) return;
    const double fin = Timer() + kTrancheLecture;
    while (PortOuvert() && !RetenusPleins()) {
        const int longueur = PlatComLongueurLigne(ZtComG.Port, LF);
        if (longueur == 0) break;
        if (longueur < 0) {
            // The port no longer reads: its status tells why (a device gone closes the link).
            ControlerPort(RS232_ERR_LECTURE);
            break;
        }
        if (RsReception() == 1) Traiter();
        // A port error ends the loop; so does a read that took nothing, which would
        // otherwise spin on bytes that cannot be read.
        if (resultatLectureG != LECTURE_FAITE) break;
        if (Timer() >= fin) break;
    }
}

// ---- messages held back --------------------------------------------------------------

void ZtComRetenirMessages(void) {
    retenirG = true;
}

void ZtComRelacherMessages(void) {
    retenirG = false;
    std::deque<std::string> retenus;
    retenus.swap(retenusG);
    // Decoded as if they came now, in their order; a link that closed meanwhile (the
    // chronometer went away) would read them as another link's lines.
    for (const std::string& m : retenus) {
        if (!PortOuvert()) break;
        std::memset(ZtComMessageG, 0, sizeof ZtComMessageG);
        std::memcpy(ZtComMessageG, m.data(), std::min<std::size_t>(m.size(), ZTCOM_MESSAGE_MAX));
        ZtComTraiterMessage();
    }
}

void ZtComOublierMessages(void) {
    retenirG = false;
    retenusG.clear();
}

int ZtComNbMessagesRetenus(void) {
    return static_cast<int>(retenusG.size());
}

// ---- command set ------------------------------------------------------------------------

void ZtComLireSN(void) {
    Commander<3>("SN");
}

void ZtComLireID(void) {
    Commander<3>("ID");
}

void ZtComLireSynchroTime(void) {
    horlogeDemandeeG = true;
    Commander<3>("!T");
    horlogeDemandeeG = false;
}

void ZtComActiveMsg(short on) {
    Commander<5>("EE %1d", on);
}

void ZtComEnvoyerDisplayTexte(char a, char b, const char* text) {
    if (ZtComG.TypeCom == 0) return;
    if (a < 0 || a > 15 || b < 0 || b > 15 || text == nullptr) {
        SignalerTexteTropLong();
        return;
    }
    Commander<64>("DF %1X%1X%s", a, b, text);
}

void ZtComLireParam(int n) {
    Commander<7>("RP %03d", n);
}

void ZtComLireExtension(int n) {
    Commander<9>("RP %03d %1d", 28, n);
}

void ZtComCommande(int n) {
    const ZtComHorloge& h = ZtComG.ZtComHorloge;
    switch (n) {
    case 1:
    case 2:
        Commander<7>("WC %03d", n);
        break;
    case 3:
        Commander<10>("WC %03d %02d", n, ZtComG.Mode);
        break;
    case 4:
        Commander<10>("WC %03d %02d", n, ZtComG.ValP101);
        break;
    case 5:
        Commander<13>("WC %03d %05d", n, ZTCOM_CODE_EFFACEMENT_MEMOIRE);
        break;
    case 7:
        Commander<25>("WC %03d %02d %02d:%02d %02d/%02d/%02d", n, h.Type, h.Heure, h.Minute, h.Jour,
                      h.Mois, h.An);
        break;
    default:
        break;
    }
}

void ZtComLireSpeedSet(int n) {
    Commander<9>("RP %03d %1d", 13, n);
}

void ZtComEcrireSpeedSet(int n) {
    if (ZtComG.TypeCom == 0) return;
    if (n < 1 || n > 4) {
        SignalerTexteTropLong();
        return;
    }
    const ZtComSpeedSet& s = ZtComG.ZtComParam.SpeedSet[n - 1];
    Commander<23>("WP %03d %1d %02d %02d %07d", 13, n, s.Val1, s.Val2, s.Val3);
}

void ZtComLireCapture(int n) {
    Commander<10>("RP %03d %02d", 24, n);
}

void ZtComEcrireCapture(int n, int a, int b) {
    Commander<22>("WP %03d %02d %5d %5d", 24, n, a, b);
}

void ZtComEcrireNumConcurrent(int n, int num) {
    Commander<15>("WP %03d %02d %4d", 26, n, num);
}

void ZtComCommandeInput(int n) {
    Commander<10>("WC %03d %02d", 8, n);
}

void ZtComLireInputParam(int p, int n) {
    Commander<10>("RP %03d %02d", p, n);
}

void ZtComLireInput(int n) {
    ZtComLireInputParam(4, n);
    ZtComLireInputParam(5, n);
    ZtComLireInputParam(6, n);
}

void ZtComEcrireInputParam(int p, int n) {
    if (ZtComG.TypeCom == 0 || p < 4 || p > 6) return;
    if (n < 1 || n > 4) {
        SignalerTexteTropLong();
        return;
    }
    const ZtComInput& in = ZtComG.ZtComParam.Input[n - 1];
    if (p == 4)
        Commander<15>("WP %03d %02d %04d", 4, n, in.LockTime);
    else if (p == 5)
        Commander<12>("WP %03d %02d %1d", 5, n, in.ValP5);
    else
        Commander<12>("WP %03d %02d %1d", 6, n, in.Deblocage);
}

void ZtComEcrireInput(int n) {
    ZtComEcrireInputParam(4, n);
    ZtComEcrireInputParam(5, n);
    ZtComEcrireInputParam(6, n);
}

void ZtComEcrireInputDeblocage(int n) {
    ZtComEcrireInputParam(6, n);
}

void ZtComLireEthernetAd(int n) {
    Commander<9>("RP %03d %1d", 31, n);
}

void ZtComEcrireEthernetAd(int n, const char* text) {
    if (ZtComG.TypeCom == 0) return;
    if (text == nullptr) {
        SignalerTexteTropLong();
        return;
    }
    Commander<248>("WP %03d %1d %s", 31, n, text);
}

void ZtComCommandeEthernet(int n) {
    Commander<9>("WC %03d %1d", 11, n);
}

void ZtComLireParamGSM(char c) {
    Commander<9>("RP %03d %c", 30, c);
}

void ZtComLireParamsGSM(void) {
    for (char c : {'1', '2', '3', '4', '5', '6', '7', '8', 'a', 'b', 'c', 'd', 'e', 'f', 'g'})
        ZtComLireParamGSM(c);
}

void ZtComDebutEcritureGSM(void) {
    Commander<9>("WP %03d C", 30);
}

void ZtComEcrireParamGSM(char c, const char* text) {
    if (ZtComG.TypeCom == 0) return;
    if (text == nullptr) {
        SignalerTexteTropLong();
        return;
    }
    Commander<41>("WP %03d %c %s", 30, c, text);
}

void ZtComEcrireParamsGSM(void) {
    if (ZtComG.TypeCom == 0) return;
    ZtComDebutEcritureGSM();
    for (char c : {'6', '1', '2', '3', '4', '5', '7', '8', 'a', 'b', 'c', 'd', 'e', 'f', 'g'}) {
        // The record's texts are read within their 32-byte fields, terminated or not.
        char texte[32];
        if (const int32_t* nombre = ZtComGsmNombre(&ZtComG.ZtComGsm, c)) {
            std::snprintf(texte, sizeof texte, "%d", *nombre);
        } else {
            const char* champ = ZtComGsmTexte(&ZtComG.ZtComGsm, c);
            std::snprintf(texte, sizeof texte, "%.*s",
                          static_cast<int>(champ ? strnlen(champ, sizeof texte - 1) : 0),
                          champ ? champ : "");
        }
        ZtComEcrireParamGSM(c, texte);
    }
}

void ZtComCommandeGSM(int n) {
    Commander<9>("WC %03d %1d", 10, n);
}

void ZtComChargerManche(short n) {
    if (n == 0) return;
    Commander<6>("DL %02d", n);
}

void ZtComCommandeChargerManche(short a, short b) {
    Commander<15>("WC %03d %02d %04x", 12, a, b);
}

void ZtComCommandeIndentifierTime(char channel, int a, int b) {
    if (ZtComG.TypeCom == 0) return;
    int canal = ChiffreCanal(channel);
    if (canal < 0) {
        SignalerTexteTropLong();
        return;
    }
    Commander<20>("WC %03d %02d %04d %04d", 13, canal, a, b);
}

void ZtComCommandeInsererTime(char channel, int num, ZtChrTime t) {
    if (ZtComG.TypeCom == 0) return;
    int canal = ChiffreCanal(channel);
    if (canal < 0) {
        SignalerTexteTropLong();
        return;
    }
    Commander<36>("WC %03d %02d %04d %02d:%02d:%02d.%05d %05d", 14, canal, num, t.Heure, t.Minute,
                  t.Seconde, t.Fraction, t.NbJours);
}

void ZtComCommandeDupliquerTime(char channel, int a, int b, int c) {
    if (ZtComG.TypeCom == 0) return;
    int canal = ChiffreCanal(channel);
    if (canal < 0) {
        SignalerTexteTropLong();
        return;
    }
    Commander<25>("WC %03d %02d %04d %04d %04d", 15, canal, a, b, c);
}

void ZtComActiveMsgRT715(int mask) {
    Commander<10>("WC %03d %02x", 16, mask);
}
