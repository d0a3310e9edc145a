// The link between the program and its reading helper (see PlatClasseurInterne.h): the
// helper's side, which opens the workbook and answers each sheet asked for with the cells
// kept by the reader's restriction only, and the program's reading of those answers, which
// trusts none of their lengths, counts or kinds.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "PlatClasseur.h"
#include "PlatClasseurInterne.h"

namespace {

// The pieces a sheet message is written in.
constexpr std::size_t kTailleMorceau = 256 << 10;

template <class T> void Poser(std::string& o, T v) {
    o.append(reinterpret_cast<const char*>(&v), sizeof v);
}

bool EstNombre(PlatCelluleClasseur::Genre g) {
    return g == PlatCelluleClasseur::Nombre || g == PlatCelluleClasseur::Booleen;
}

// The bytes of one cell in a sheet message.
std::size_t TailleCellule(const PlatCelluleClasseur& c) {
    return 9 + (EstNombre(c.G) ? sizeof c.N : 4 + c.T.size());
}

void PoserCellule(std::string& o, uint64_t Cle, const PlatCelluleClasseur& c) {
    Poser<uint32_t>(o, static_cast<uint32_t>(Cle >> 32));
    Poser<uint32_t>(o, static_cast<uint32_t>(Cle));
    Poser<uint8_t>(o, c.G);
    if (EstNombre(c.G)) {
        Poser<double>(o, c.N);
    } else {
        Poser<uint32_t>(o, static_cast<uint32_t>(c.T.size()));
        o += c.T;
    }
}

// Takes values from a message, never past its end.
class Lecture {
  public:
    explicit Lecture(const std::string& s) : s_(s) {}
    template <class T> bool Prendre(T& v) {
        if (s_.size() - p_ < sizeof v) return false;
        std::memcpy(&v, s_.data() + p_, sizeof v);
        p_ += sizeof v;
        return true;
    }
    bool Texte(std::string& t, uint32_t n) {
        if (s_.size() - p_ < n) return false;
        t.assign(s_, p_, n);
        p_ += n;
        return true;
    }
    bool Fini() const { return p_ == s_.size(); }

  private:
    const std::string& s_;
    std::size_t p_ = 0;
};

// ---- the helper --------------------------------------------------------------------------

bool EcrireMessage(int fd, const std::string& Corps) {
    std::string m;
    Poser<uint32_t>(m, static_cast<uint32_t>(Corps.size()));
    return PlatEnvoyerTout(fd, m.data(), m.size()) &&
           PlatEnvoyerTout(fd, Corps.data(), Corps.size());
}

// The message of a sheet read: written a piece at a time, so that the helper never holds
// the message beside the sheet. False when it could not be written whole (the link then
// carries no more messages).
bool EcrireFeuille(int fd, const PlatFeuilleCellules& f) noexcept try {
    uint64_t Taille = sizeof(int32_t) + sizeof(uint32_t);
    for (const auto& [Cle, c] : f)
        Taille += TailleCellule(c);
    std::string o;
    o.reserve(kTailleMorceau + (64 << 10));
    Poser<uint32_t>(o, static_cast<uint32_t>(Taille));
    Poser<int32_t>(o, 0);
    Poser<uint32_t>(o, static_cast<uint32_t>(f.size()));
    for (const auto& [Cle, c] : f) {
        PoserCellule(o, Cle, c);
        if (o.size() >= kTailleMorceau) {
            if (!PlatEnvoyerTout(fd, o.data(), o.size())) return false;
            o.clear();
        }
    }
    return PlatEnvoyerTout(fd, o.data(), o.size());
} catch (...) {
    return false;
}

// Reads exactly n bytes; false at the end of the link.
bool LireTout(int fd, char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t e = ::read(fd, p, n);
        if (e < 0 && errno == EINTR) continue;
        if (e <= 0) return false;
        p += e;
        n -= static_cast<std::size_t>(e);
    }
    return true;
}

// Sets a limit of the helper, soft and hard (no signal it could stay alive through), never
// above what it was given.
void Borner(int Ressource, rlim_t Valeur) {
    rlimit r{};
    if (::getrlimit(Ressource, &r) == 0 && r.rlim_max != RLIM_INFINITY && r.rlim_max < Valeur)
        Valeur = r.rlim_max;
    r.rlim_cur = r.rlim_max = Valeur;
    ::setrlimit(Ressource, &r);
}

// A whole number of an argument; 0 when it is none.
unsigned long long Nombre(const char* a) {
    char* Fin = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(a, &Fin, 10);
    return errno == 0 && Fin != a && *Fin == '\0' ? v : 0;
}

} // namespace

bool PlatEnvoyerTout(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t e = ::send(fd, p, n, MSG_NOSIGNAL);
        if (e < 0 && errno == EINTR) continue;
        if (e <= 0) return false;
        p += e;
        n -= static_cast<std::size_t>(e);
    }
    return true;
}

bool PlatAttendreClasseur(int argc, char** argv, bool& Xls, int& Sortie) {
    // Its bounds first, before anything is received: no core file, the address space and
    // the processor time it is given (the system kills it at that time).
    Borner(RLIMIT_CORE, 0);
    Sortie = kPlatRefusLecteur;
    if (argc < 3) return false;
    if (const unsigned long long Memoire = Nombre(argv[1]); Memoire > 0)
        Borner(RLIMIT_AS, static_cast<rlim_t>(Memoire));
    if (const unsigned long long Processeur = Nombre(argv[2]); Processeur > 0)
        Borner(RLIMIT_CPU, static_cast<rlim_t>(Processeur));
#if defined(__linux__)
    // Nothing of the program's but the link, where the program could not close the rest
    // itself.
    ::close_range(kPlatLienLecteur + 1, ~0u, 0);
#endif
    // Then the workbook: one byte, its kind, with exactly one descriptor. Room is made for
    // more of each, so that a message that carries more is seen and refused.
    uint8_t Genre[2] = {};
    iovec v = {Genre, sizeof Genre};
    alignas(cmsghdr) char Controle[CMSG_SPACE(4 * sizeof(int))];
    msghdr m{};
    m.msg_iov = &v;
    m.msg_iovlen = 1;
    m.msg_control = Controle;
    m.msg_controllen = sizeof Controle;
    ssize_t n = 0;
    while ((n = ::recvmsg(kPlatLienLecteur, &m, 0)) < 0 && errno == EINTR) {
    }
    // The link closed while it waited: the program is gone, or gave this helper up.
    if (n == 0) Sortie = 0;
    if (n != 1 || (m.msg_flags & MSG_CTRUNC)) return false;
    int Recu = -1, Nb = 0;
    for (cmsghdr* h = CMSG_FIRSTHDR(&m); h; h = CMSG_NXTHDR(&m, h)) {
        if (h->cmsg_level != SOL_SOCKET || h->cmsg_type != SCM_RIGHTS) return false;
        Nb += static_cast<int>((h->cmsg_len - CMSG_LEN(0)) / sizeof(int));
        if (Nb == 1) std::memcpy(&Recu, CMSG_DATA(h), sizeof Recu);
    }
    if (Nb != 1 || (Genre[0] != kPlatRemiseXls && Genre[0] != kPlatRemiseXlsx)) return false;
    // On the descriptor every helper reads its workbook from.
    if (Recu != kPlatFichierLecteur) {
        if (::dup2(Recu, kPlatFichierLecteur) < 0) return false;
        ::close(Recu);
    }
    Xls = Genre[0] == kPlatRemiseXls;
    // Told to the program, which until then may still give its workbook to another helper.
    Sortie = 0;
    return PlatEnvoyerTout(kPlatLienLecteur, reinterpret_cast<const char*>(Genre), 1);
}

int PlatServirLecteur(bool Xls, void (*Avant)()) {
    std::unique_ptr<PlatLecteurClasseur> Lecteur;
    int32_t Code = 0;
    try {
        std::FILE* f = ::fdopen(kPlatFichierLecteur, "rb");
        int e = EXR_FORMAT;
        if (!f)
            e = EXR_FICHIER_ABSENT;
        else if (Xls)
            Lecteur =
                PlatOuvrirXlsEnPlace(f, "/proc/self/fd/" + std::to_string(kPlatFichierLecteur), e);
        else
            Lecteur = PlatOuvrirXlsxEnPlace(f, e);
        Code = Lecteur ? 0 : e < 0 ? e : EXR_FORMAT;
    } catch (...) {
        Code = EXR_DEMESURE;
    }
    const uint32_t Nb = Lecteur ? static_cast<uint32_t>(Lecteur->NbFeuilles()) : 0;
    std::string o;
    Poser<int32_t>(o, Code);
    Poser<uint32_t>(o, Nb);
    if (!EcrireMessage(kPlatLienLecteur, o) || Code != 0) return 0;
    for (;;) {
        uint32_t d[4];
        if (!LireTout(kPlatLienLecteur, reinterpret_cast<char*>(d), sizeof d)) break;
        if (Avant) Avant();
        PlatRestriction R;
        R.Colonnes = d[1];
        R.Premiere = std::max<uint32_t>(1, d[2]);
        R.Derniere = d[3];
        o.clear();
        try {
            PlatFeuilleCellules f;
            Code = d[0] < Nb ? Lecteur->LireFeuille(static_cast<int>(d[0]), R, f)
                             : EXR_FEUILLE_ABSENTE;
            if (Code == 0) {
                if (!EcrireFeuille(kPlatLienLecteur, f)) break;
                continue;
            }
            Poser<int32_t>(o, Code);
        } catch (...) {
            o.clear();
            Poser<int32_t>(o, EXR_DEMESURE);
        }
        if (!EcrireMessage(kPlatLienLecteur, o)) break;
    }
    return 0;
}

// ---- the program's side --------------------------------------------------------------------

bool PlatPrendreOuverture(const std::string& Message, int& Code, int& NbFeuilles) {
    Lecture L(Message);
    int32_t c = 0;
    uint32_t Nb = 0;
    Code = EXR_FORMAT;
    NbFeuilles = 0;
    if (!L.Prendre(c) || !L.Prendre(Nb) || !L.Fini()) return false;
    if (c < 0) {
        Code = c == EXR_DEMESURE ? EXR_DEMESURE : EXR_FORMAT;
        return true;
    }
    if (c != 0 || Nb == 0 || Nb > 0xFFFF) return false;
    Code = 0;
    NbFeuilles = static_cast<int>(Nb);
    return true;
}

int PlatPrendreFeuille(const std::string& Message, PlatFeuilleCellules& f) {
    Lecture L(Message);
    int32_t Code = 0;
    if (!L.Prendre(Code)) return EXR_FORMAT;
    if (Code < 0) {
        if (!L.Fini()) return EXR_FORMAT;
        return Code == EXR_DEMESURE          ? EXR_DEMESURE
               : Code == EXR_FEUILLE_ABSENTE ? EXR_FEUILLE_ABSENTE
                                             : EXR_FORMAT;
    }
    uint32_t NbCellules = 0;
    if (Code != 0 || !L.Prendre(NbCellules) || NbCellules > kPlatCellulesMax) return EXR_FORMAT;
    // Each cell takes 13 bytes at least: a count the message cannot hold is refused before
    // any room is made for it.
    if (uint64_t(NbCellules) * 13 > Message.size()) return EXR_FORMAT;
    f.reserve(NbCellules);
    PlatBudget Budget;
    for (uint32_t i = 0; i < NbCellules; ++i) {
        uint32_t l = 0, k = 0;
        uint8_t g = 0;
        PlatCelluleClasseur c;
        if (!L.Prendre(l) || !L.Prendre(k) || !L.Prendre(g)) return EXR_FORMAT;
        c.G = static_cast<PlatCelluleClasseur::Genre>(g);
        if (EstNombre(c.G)) {
            if (!L.Prendre(c.N)) return EXR_FORMAT;
        } else {
            uint32_t n = 0;
            if ((c.G != PlatCelluleClasseur::Texte && c.G != PlatCelluleClasseur::Erreur) ||
                !L.Prendre(n) || n > kPlatOctetsTexteMax || !L.Texte(c.T, n))
                return EXR_FORMAT;
        }
        if (!Budget.Prendre(c.T.size())) return EXR_FORMAT;
        f[PlatCleCellule(l, k)] = std::move(c);
    }
    return L.Fini() ? 0 : EXR_FORMAT;
}
