/*
 * Plays the chronometer's side of a line protocol. Each frame must begin with '#' and may end with
 * a tab and four hex digits of checksum; TraiterTrame checks the frame, counts it in rejetees_ if
 * it fails, and sends it by its first word to the readers of serial, identity and clock, to
 * LireParam, EcrireParam or Commande. Parameters live in params_, keyed by number and optional
 * index, filled by ValeursInitiales from defaults and then from the configuration. Every reply is
 * framed by Ligne in the form of the last accepted frame, unless the configuration fixes it, and
 * config_.Acquit picks plain, refused, rejected, false-checksum or silent answers.
 */
#include "SimChrono.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ZtCom.h"
#include "ZtModeles.h"

namespace sim {

namespace {

// isxdigit takes an unsigned char value, so a byte above 0x7F is cast first rather than passed as
// a negative char.
bool EstHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// First blank-separated word of a text, and the rest behind it (leading blanks skipped).
std::string_view Mot(std::string_view& texte) {
    // Only spaces separate words, so a tab stays inside a word. Example: "  RP 4 02" returns "RP"
    // and leaves "4 02"; an empty or all-blank text returns an empty word and leaves nothing.
    std::size_t i = 0;
    while (i < texte.size() && texte[i] == ' ')
        ++i;
    std::size_t debut = i;
    while (i < texte.size() && texte[i] != ' ')
        ++i;
    std::string_view mot = texte.substr(debut, i - debut);
    while (i < texte.size() && texte[i] == ' ')
        ++i;
    texte.remove_prefix(i);
    return mot;
}

// A string_view need not end in a terminator, so at most 15 characters are copied into a zeroed
// buffer before strtol. Leading digits are enough ("12a" gives 12); text with no number at its
// start ("X1") or an empty word gives defaut.
int Entier(std::string_view mot, int defaut = -1) {
    if (mot.empty()) return defaut;
    char tampon[16] = {};
    std::size_t n = mot.size() < sizeof tampon - 1 ? mot.size() : sizeof tampon - 1;
    std::memcpy(tampon, mot.data(), n);
    char* fin = nullptr;
    long v = std::strtol(tampon, &fin, 10);
    return fin == tampon ? defaut : static_cast<int>(v);
}

// Parameters whose replies and writes carry an index as their first value.
bool EstIndexe(int n) {
    // Parameters 102 to 113 fall to the default branch as a range; these listed ones are the rest
    // that take an index.
    switch (n) {
    case 4:
    case 5:
    case 6:
    case 13:
    case 24:
    case 28:
    case 30:
    case 31:
    case 129:
    case 131:
        return true;
    default:
        return n >= 102 && n <= 113;
    }
}

// The index that a read with none given looks up: "00" for 131, "0" for 31 and 102 to 113, "1" for
// all others, 30 included.
std::string IndexParDefaut(int n) {
    if (n == 30) return "1";
    if (n == 131) return "00";
    if (n == 31 || (n >= 102 && n <= 113)) return "0";
    return "1";
}

std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// vsnprintf cuts the text at 511 characters, so a longer reply comes out truncated, never
// overrunning the buffer.
std::string Format(const char* fmt, ...) {
    char tampon[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(tampon, sizeof tampon, fmt, args);
    va_end(args);
    return tampon;
}

// Whether a name given on the command line is that name, letters in either case.
bool MemeNom(std::string_view donne, std::string_view nom) {
    // Only the given name is upper-cased, so nom must be written in capitals: "winter" matches
    // "WINTER", but no input can match a lower-case nom.
    if (donne.size() != nom.size()) return false;
    for (std::size_t i = 0; i < nom.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(donne[i])) !=
            static_cast<unsigned char>(nom[i]))
            return false;
    return true;
}

} // namespace

// The bytes are summed, skipping every '#', and kept modulo 65536. Example: "AK" gives 65 + 75 =
// 140, sent as 008C.
uint16_t Checksum(std::string_view texte) {
    uint32_t somme = 0;
    for (char c : texte)
        if (c != '#') somme += static_cast<unsigned char>(c);
    return static_cast<uint16_t>(somme & 0xFFFF);
}

std::string NomModele(std::string_view modele) {
    // Example: "QV-624" and "624" both give "QV624", and "860" gives "RT715"; any other text gives
    // an empty string.
    if (modele == "QV-860" || modele == "QV860" || modele == "860" || modele == "RT715")
        return "RT715";
    for (const char* m : {"612", "624", "636", "648"}) {
        if (modele == m || modele == std::string("QV") + m || modele == std::string("QV-") + m)
            return std::string("QV") + m;
    }
    return {};
}

int NumSerieEdition(std::string_view edition) {
    static const struct {
        const char* Nom;
        int Numero;
        int NumSerie;
    } editions[] = {
        {"JUMPING", ZT_EDITION_JUMPING, 10001},   {"WINTER", ZT_EDITION_WINTER, 20001},
        {"CIRCUIT", ZT_EDITION_CIRCUIT, 30001},   {"INDUSTRY", ZT_EDITION_INDUSTRY, 60001},
        {"RALLY", ZT_EDITION_RALLY, 40001},       {"ATHLETICS", ZT_EDITION_ATHLETICS, 50001},
        {"SWIMMING", ZT_EDITION_SWIMMING, 55001}, {"PILOT", ZT_EDITION_PILOT, 35001},
    };
    // An edition is found by its name in any case or by its number as decimal text; an unknown one
    // gives -1.
    for (const auto& e : editions) {
        std::string numero = std::to_string(e.Numero);
        if (MemeNom(edition, e.Nom) || edition == numero) return e.NumSerie;
    }
    return -1;
}

namespace {

// The edition names in the order of their numbers.
const char* const kNomsEditions[ZT_NB_EDITIONS] = {"JUMPING", "WINTER",    "CIRCUIT",  "INDUSTRY",
                                                   "RALLY",   "ATHLETICS", "SWIMMING", "PILOT"};

struct NomMode {
    // The name is compared with MemeNom, so it is kept in capitals.
    const char* Nom; // as the program shows it; a sport mode by its letter
    int Mode;
    bool Sport; // also named with the edition in front
};
const NomMode kNomsModes[] = {
    {"STOPWATCH", ZT_MODE_STOPWATCH, false},
    {"TIME", ZT_MODE_TIME, false},
    {"CD", ZT_MODE_CD, false},
    {"A", ZT_MODE_A, true},
    {"B", ZT_MODE_B, true},
    {"C", ZT_MODE_C, true},
    {"DATE", ZT_MODE_DATE, false},
    {"SET DATE", ZT_MODE_SET_DATE, false},
    {"SET TIME", ZT_MODE_SET_TIME, false},
    {"SET CD", ZT_MODE_SET_CD, false},
};

// Whether the edition has that mode: PILOT has no third sport mode.
bool ModeExiste(const NomMode& m, int edition) {
    return !(edition == ZT_EDITION_PILOT && m.Mode == ZT_MODE_C);
}

const char* NomEdition(int edition) {
    // A number outside 0 to ZT_NB_EDITIONS - 1 falls back to the JUMPING name rather than reading
    // past the table.
    return edition >= 0 && edition < ZT_NB_EDITIONS ? kNomsEditions[edition]
                                                    : kNomsEditions[ZT_EDITION_JUMPING];
}

} // namespace

// A mode is found by its name, its number, or, for a sport mode, the edition name and a space in
// front: with WINTER, "winter a" gives ZT_MODE_A. Under PILOT the mode C is skipped, so "C" gives
// -1.
int ModeDuNom(std::string_view nom, int edition) {
    const std::string prefixe = std::string(NomEdition(edition)) + ' ';
    for (const NomMode& m : kNomsModes) {
        if (!ModeExiste(m, edition)) continue;
        if (MemeNom(nom, m.Nom) || nom == std::to_string(m.Mode)) return m.Mode;
        if (m.Sport && MemeNom(nom, prefixe + m.Nom)) return m.Mode;
    }
    return -1;
}

// The list follows the order of kNomsModes, each entry followed by its number in brackets and
// separated by ", ", with sport modes shown after the edition name.
std::string NomsDesModes(int edition) {
    std::string noms;
    for (const NomMode& m : kNomsModes) {
        if (!ModeExiste(m, edition)) continue;
        if (!noms.empty()) noms += ", ";
        noms += m.Sport ? std::string(NomEdition(edition)) + ' ' + m.Nom : m.Nom;
        noms += " (" + std::to_string(m.Mode) + ")";
    }
    return noms;
}

Chrono::Chrono(Config config) : config_(std::move(config)) {
    // A form given by the configuration holds from the start, before any frame came.
    forme_ = config_.FormeLignes;
    ValeursInitiales();
}

// The key is "n" or "n/index". For 30 and 131 the index text is kept as given, since those indexes
// are letters or "00"; any other index goes through Entier, so "02" and "2" share the key "4/2"
// and a non-numeric one becomes 0.
std::string Chrono::Cle(int n, std::string_view index) {
    std::string cle = std::to_string(n);
    if (!index.empty()) {
        cle += '/';
        if (n == 30 || n == 131) {
            cle += index;
        } else {
            cle += std::to_string(Entier(index, 0));
        }
    }
    return cle;
}

void Chrono::ValeursInitiales() {
    // The stored body keeps its index word, so a read returns it. A later call with the same key
    // replaces the earlier one, which is how configuration parameters applied at the end override
    // these defaults.
    auto p = [this](int n, const std::string& corps) {
        std::string_view reste = corps;
        std::string index = EstIndexe(n) ? std::string(Mot(reste)) : std::string();
        params_[Cle(n, index)] = corps;
    };
    p(1, "2");
    // mode_ is set before parameter 2 is stored, so that parameter shows the configured mode.
    mode_ = config_.Mode;
    p(2, std::to_string(mode_));
    p(3, "1 1 10:20:30 09000");
    for (int i = 1; i <= 4; ++i) {
        p(4, Format("%02d 0050", i));
        p(5, Format("%02d 0", i));
        p(6, Format("%02d 1", i));
        p(13, Format("%d 01 02 0010000", i));
        p(24, Format("%02d     0     0", i));
        p(28, Format("%d %d", i, i <= 2 ? i : 0));
    }
    p(7, "2");
    p(8, "00 0");
    p(9, "19");
    p(10, "6 0 08:30 23/09/10");
    p(11, "01");
    p(12, "1");
    p(14, "0");
    p(16, std::to_string(config_.CodeVitesse));
    p(17, "0");
    p(18, "1");
    p(19, "0");
    p(20, "1");
    p(21, "00");
    p(22, "50");
    p(23, "1 1 1 1");
    p(25, "4 40 80");
    p(29, "01 01");
    // Fifteen entries of parameter 30, keyed by the characters 1 to 8 and a to g.
    for (char c : std::string("12345678abcdefg"))
        p(30, Format("%c %s", c, (c == '5' || c == 'e') ? "13001" : "-"));
    p(31, "0 192.168.1.1");
    p(31, "1 0.0.0.0");
    p(32, "1");
    p(34, "0 0");
    p(35, "0 0 0 0");
    p(36, "0");
    p(37, "0 QV-860 SIMULATOR");
    // The stored times are those a download sends.
    p(38, std::to_string(config_.Memoire.size()));
    p(39, "0");
    p(40, "00");
    p(41, "0 0");
    p(42, "0");
    p(43, "25");
    p(101, "1");
    for (int i = 0; i <= 50; ++i) {
        p(102, Format("%02d 60", i));
        p(103, Format("%02d 0030", i));
        p(104, Format("%02d 60", i));
        p(105, Format("%02d 0", i));
        p(106, Format("%02d 0", i));
        for (int n = 107; n <= 112; ++n)
            p(n, Format("%02d 0", i));
        p(113, Format("%02d 0", i));
    }
    p(120, "0");
    p(121, "0 1 1");
    p(122, "0 1 1");
    p(123, "0");
    p(124, "0");
    p(125, "0");
    p(126, "01 01 01 01 01 01");
    p(127, "0000 0000 0000 0000 0000 0000");
    p(128, "000 001");
    p(129, "1 2 1 2 1");
    p(129, "2 2 1 2 1");
    p(130, "00000 00");
    p(131, "00 KOVARO QV-860");
    p(132, "01");
    p(133, "00:00:30");
    for (const auto& [n, corps] : config_.Parametres)
        p(n, corps);
}

// A key not stored gives an empty body, and LireParam then replies with the number alone.
std::string Chrono::Parametre(int n, std::string_view index) const {
    auto it = params_.find(Cle(n, index));
    return it == params_.end() ? std::string() : it->second;
}

// The checksum covers the message only. A false checksum is one more than the true one, wrapping
// at 0xFFFF, so a receiver that checks it rejects the line.
std::string Chrono::Ligne(std::string_view message, bool fauxChecksum) const {
    std::string ligne(message);
    if (forme_ == Forme::AvecChecksum) {
        uint16_t somme = Checksum(message);
        if (fauxChecksum) somme = static_cast<uint16_t>(somme + 1);
        ligne += Format("\t%04X", somme);
    }
    ligne += "\r\n";
    return ligne;
}

std::string Chrono::Encadrer(std::string_view message) const {
    return Ligne(message, config_.Acquit == Ack::FauxChecksum);
}

std::string Chrono::Acquittement() const {
    switch (config_.Acquit) {
    case Ack::Refus:
        return Encadrer("AK F");
    case Ack::Rejet:
        return Encadrer("AK R");
    default:
        return Encadrer("AK");
    }
}

// A read: the reply itself, which acknowledges on the link without checksum; on the
// checksum link only "AK" does, so it follows the reply there.
std::string Chrono::ReponseLecture(std::string_view reponse) const {
    // When refusing or rejecting without checksum, only the refusal is sent; with checksum the
    // reply goes first and the refusal after it.
    if (config_.Acquit == Ack::Refus || config_.Acquit == Ack::Rejet) {
        std::string s = forme_ == Forme::AvecChecksum ? Encadrer(reponse) : std::string();
        return s + Acquittement();
    }
    std::string s = Encadrer(reponse);
    if (forme_ == Forme::AvecChecksum) s += Acquittement();
    return s;
}

// Example: "RP 4" has no index, so IndexParDefaut gives "1", the key is "4/1", and the reply is
// "&P 004 01 0050". A missing or non-numeric number gives only the acknowledgement.
std::string Chrono::LireParam(std::string_view reste) {
    int n = Entier(Mot(reste));
    if (n < 0) return Acquittement();
    std::string index;
    if (EstIndexe(n)) {
        index = std::string(Mot(reste));
        if (index.empty()) index = IndexParDefaut(n);
    }
    std::string corps = Parametre(n, index);
    std::string reponse = Format("&P %03d", n);
    if (!corps.empty()) reponse += " " + corps;
    return ReponseLecture(reponse);
}

std::string Chrono::EcrireParam(std::string_view reste) {
    int n = Entier(Mot(reste));
    if (n < 0) return Acquittement();
    // "WP 30 C" is acknowledged and stores nothing.
    if (n == 30 && reste == "C") return Acquittement();
    std::string corps(reste);
    std::string_view r = reste;
    std::string index = EstIndexe(n) ? std::string(Mot(r)) : std::string();
    // The whole body, index included, is stored, so it reads back as written. A write to 16 also
    // updates CodeVitesse from its leading number and keeps the old code if there is none.
    params_[Cle(n, index)] = corps;
    if (n == 16) config_.CodeVitesse = Entier(reste, config_.CodeVitesse);
    return Acquittement();
}

// Command 3 sets the mode and mirrors it in parameter 2. Command 5 clears the stored times only
// with the erase code and rejects any other value. Command 7 sets the clock. Command 12 sends the
// acknowledgement and then each stored time as its own framed line.
std::string Chrono::Commande(std::string_view reste) {
    int n = Entier(Mot(reste));
    switch (n) {
    case 3:
        mode_ = Entier(reste, mode_);
        params_[Cle(2, "")] = std::to_string(mode_);
        return Acquittement();
    case 5:
        if (Entier(reste) != ZTCOM_CODE_EFFACEMENT_MEMOIRE) return Encadrer("AK R");
        ++effacements_;
        config_.Memoire.clear();
        params_[Cle(38, "")] = "0";
        return Acquittement();
    case 7: {
        std::string_view r = reste;
        int type = Entier(Mot(r));
        int h = 0, m = 0, j = 0, mo = 0, a = 0;
        std::string champs(r);
        // The clock changes only when all five fields parse; otherwise it stays as it was and the
        // command is still acknowledged. Seconds are always set to 00.
        if (std::sscanf(champs.c_str(), "%d:%d %d/%d/%d", &h, &m, &j, &mo, &a) == 5) {
            horloge_ = Format("%02d:%02d:00 %02d/%02d/%02d", h, m, j, mo, a);
            params_[Cle(10, "")] = Format("%d 0 %02d:%02d %02d/%02d/%02d", type, h, m, j, mo, a);
        }
        return Acquittement();
    }
    case 12: {
        std::string s = Acquittement();
        for (const std::string& ligne : config_.Memoire)
            s += Encadrer(ligne);
        return s;
    }
    default:
        return Acquittement();
    }
}

std::string Chrono::TraiterTrame(std::string_view trame) {
    // The reason is cleared first, so it only ever describes the latest frame. An empty return
    // means either a rejected frame or no reply.
    raisonRejet_.clear();
    if (trame.empty() || trame[0] != '#') {
        ++rejetees_;
        raisonRejet_ = "no '#' at the start";
        return {};
    }
    std::string_view texte = trame.substr(1);
    std::size_t tab = texte.find('\t');
    Forme forme = Forme::SansChecksum;
    if (tab != std::string_view::npos) {
        // The checksum covers the text between '#' and the tab. Only the first four characters
        // after the tab are read, and anything after them is ignored.
        std::string_view somme = texte.substr(tab + 1);
        texte = texte.substr(0, tab);
        if (somme.size() < 4 || !EstHex(somme[0]) || !EstHex(somme[1]) || !EstHex(somme[2]) ||
            !EstHex(somme[3])) {
            ++rejetees_;
            raisonRejet_ = "checksum not four hexadecimal digits";
            return {};
        }
        char hex[5] = {somme[0], somme[1], somme[2], somme[3], 0};
        if (std::strtoul(hex, nullptr, 16) != Checksum(texte)) {
            ++rejetees_;
            raisonRejet_ = Format("bad checksum (%s, expected %04X)", hex, Checksum(texte));
            return {};
        }
        forme = Forme::AvecChecksum;
    }
    // The form is taken before the silence check, so even a frame that gets no answer sets the
    // form of later replies.
    forme_ = config_.FormeLignes == Forme::Auto ? forme : config_.FormeLignes;
    // reponses_ at zero stops all replies. Only a positive count is decremented, so a negative one
    // answers without limit.
    if (config_.Acquit == Ack::Silence || reponses_ == 0) return {};
    if (reponses_ > 0) --reponses_;

    std::string_view reste = texte;
    std::string code(Mot(reste));
    if (code == "SN")
        return ReponseLecture(Format("SN %05d %s %s", config_.NumSerie, config_.Modele.c_str(),
                                     config_.Version.c_str()));
    if (code == "ID") return ReponseLecture(Format("ID %05d", config_.NumSerie));
    if (code == "!T") return ReponseLecture("!T " + horloge_);
    if (code == "RP") return LireParam(reste);
    if (code == "WP") return EcrireParam(reste);
    if (code == "WC") return Commande(reste);
    // EE, DF and DL are acknowledged with no effect, and any other code is rejected with "AK R".
    if (code == "EE" || code == "DF" || code == "DL") return Acquittement();
    return Encadrer("AK R");
}

} // namespace sim
