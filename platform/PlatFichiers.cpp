// Files written whole or not at all, files the user names opened only when they are
// files, the previous generation of a file kept under its date, and paths turned into
// texts.
#include "PlatUtil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <unistd.h>

#include "PlatFichiersInterne.h"
#include "PlatTexte.h"

namespace {

std::atomic<unsigned> gCompteurTemporaires{0};

// Writes every byte, going on after a short write or an interrupted call; 0 or errno.
int ToutEcrire(int Fd, const unsigned char* p, std::size_t Reste) {
    while (Reste > 0) {
        const ssize_t n = ::write(Fd, p, Reste);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        p += n;
        Reste -= static_cast<std::size_t>(n);
    }
    return 0;
}

int Fermer(int Fd) {
    return ::close(Fd) == 0 || errno == EINTR ? 0 : errno;
}

// Folder and name of a path ("." for a bare name).
void Decouper(const std::string& Chemin, std::string* Dossier, std::string* Nom) {
    const std::size_t p = Chemin.rfind('/');
    *Dossier = p == std::string::npos ? "." : p == 0 ? "/" : Chemin.substr(0, p);
    *Nom = p == std::string::npos ? Chemin : Chemin.substr(p + 1);
}

void SynchroniserDossier(const std::string& Dossier) {
    const int Fd = ::open(Dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd < 0) return;
    ::fsync(Fd);
    ::close(Fd);
}

// The text of a link, whatever its length; false when it cannot be read.
bool LireLien(const std::string& Chemin, std::string* Texte) {
    std::string b(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(Chemin.c_str(), &b[0], b.size());
        if (n < 0) return false;
        if (static_cast<std::size_t>(n) < b.size()) {
            b.resize(static_cast<std::size_t>(n));
            *Texte = std::move(b);
            return true;
        }
        b.resize(b.size() * 2);
    }
}

// The file a path stands for: the path itself, or through its links the path the last
// link names, which may not exist yet (a dangling link). The links stay as they are, so
// that writing the file they lead to keeps them. 0, or the system's error number (ELOOP
// past 40 links).
int Resoudre(const std::string& Chemin, std::string* Fichier) {
    std::string p = Chemin;
    for (int Saut = 0; Saut < 40; ++Saut) {
        struct stat s {};
        if (::lstat(p.c_str(), &s) != 0) {
            if (errno != ENOENT) return errno;
            *Fichier = p;
            return 0;
        }
        if (!S_ISLNK(s.st_mode)) {
            *Fichier = p;
            return 0;
        }
        std::string Texte;
        if (!LireLien(p, &Texte)) return errno;
        if (Texte.empty()) return ENOENT;
        if (Texte[0] == '/') {
            p = Texte;
        } else {
            // A relative link names a path from the folder that holds it.
            std::string Dossier, Nom;
            Decouper(p, &Dossier, &Nom);
            p = Dossier + "/" + Texte;
        }
    }
    return ELOOP;
}

// A name of its own for the temporary file beside the target. The first try is made of
// the process id and a counter; a name taken already (a file left by a process that
// ended before renaming it, perhaps under the same id) gets a random part, so that no
// leftover ever stops a save. Returns the open descriptor or -1 with errno set.
int CreerTemporaire(const std::string& Dossier, const std::string& Nom, mode_t Mode,
                    std::string* Temporaire) {
    thread_local std::mt19937_64 Hasard{std::random_device{}()};
    const std::string Debut = Dossier + "/.~" + Nom.substr(0, 180) + "." +
                              std::to_string(::getpid()) + "." +
                              std::to_string(gCompteurTemporaires++);
    for (int Essai = 0; Essai < 64; ++Essai) {
        std::string t = Debut;
        if (Essai > 0) {
            char Alea[20];
            std::snprintf(Alea, sizeof Alea, ".%016llx", static_cast<unsigned long long>(Hasard()));
            t += Alea;
        }
        t += ".tmp";
        const int Fd = ::open(t.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, Mode);
        if (Fd >= 0) {
            *Temporaire = std::move(t);
            return Fd;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

// Opens Chemin with Acces (O_RDONLY or O_WRONLY, never creating nor truncating) when it is
// a regular file: a pipe, a device or a socket is no file to read or replace, and is
// refused (EINVAL; a folder EISDIR) before anything opens it, so that a pipe without a
// writer or a reader cannot hold the program. The open itself does not wait either, and
// what it opened is looked at again (the name may have been given to a pipe meanwhile).
// The descriptor (closed on exec), or -1 with errno set; *Etat is the open file's.
int OuvrirRegulier(const std::string& Chemin, int Acces, struct stat* Etat) {
    struct stat Avant {};
    if (::stat(Chemin.c_str(), &Avant) != 0) return -1;
    if (!S_ISREG(Avant.st_mode)) {
        errno = S_ISDIR(Avant.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    const int Fd = ::open(Chemin.c_str(), Acces | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0) return -1;
    if (::fstat(Fd, Etat) != 0 || !S_ISREG(Etat->st_mode)) {
        ::close(Fd);
        errno = EINVAL;
        return -1;
    }
    // Reads and writes of a regular file never wait: the flag only kept the open from it.
    const int Drapeaux = ::fcntl(Fd, F_GETFL);
    if (Drapeaux >= 0) ::fcntl(Fd, F_SETFL, Drapeaux & ~O_NONBLOCK);
    return Fd;
}

} // namespace

std::FILE* PlatOuvrirLecture(const char* Chemin) {
    if (!Chemin || !*Chemin) {
        errno = ENOENT;
        return nullptr;
    }
    struct stat Etat {};
    const int Fd = OuvrirRegulier(PlatCheminNatif(Chemin), O_RDONLY, &Etat);
    if (Fd < 0) return nullptr;
    std::FILE* f = ::fdopen(Fd, "rb");
    if (!f) {
        const int e = errno;
        ::close(Fd);
        errno = e;
    }
    return f;
}

std::string PlatCheminOuvert(std::FILE* f, const std::string& Chemin) {
#if defined(__linux__)
    // The system's own name of the descriptor opens the very file it holds.
    const int Fd = f ? ::fileno(f) : -1;
    if (Fd >= 0) {
        const std::string Nom = "/proc/self/fd/" + std::to_string(Fd);
        struct stat Lien {
        }, Ouvert{};
        if (::stat(Nom.c_str(), &Lien) == 0 && ::fstat(Fd, &Ouvert) == 0 &&
            Lien.st_dev == Ouvert.st_dev && Lien.st_ino == Ouvert.st_ino)
            return Nom;
    }
#else
    (void)f;
#endif
    return Chemin;
}

namespace {

// PlatEcrireFichier on a path in the system's own form.
int EcrireNatif(const std::string& Chemin, const void* Octets, std::size_t Taille) {
    // A link is followed: the file it names takes the new content (created when the link
    // dangles), the link stays.
    std::string Cible;
    if (const int e = Resoudre(Chemin, &Cible); e != 0) return e;
    struct stat Etat {};
    const bool Existe = ::stat(Cible.c_str(), &Etat) == 0;
    if (!Existe && errno != ENOENT) return errno;
    if (Existe) {
        // A pipe, a device or a socket is no file to replace. A file this user may not
        // write is refused as opening it would be: the rename below needs only the folder.
        const int Fd = OuvrirRegulier(Cible, O_WRONLY, &Etat);
        if (Fd < 0) return errno;
        ::close(Fd);
    }

    std::string Dossier, Nom;
    Decouper(Cible, &Dossier, &Nom);
    std::string Temporaire;
    const int Fd = CreerTemporaire(Dossier, Nom, Existe ? 0600 : 0666, &Temporaire);
    if (Fd < 0) return errno;
    int e = ToutEcrire(Fd, static_cast<const unsigned char*>(Octets), Taille);
    if (e == 0 && Existe && ::fchmod(Fd, Etat.st_mode & 07777) != 0) e = errno;
    if (e == 0 && ::fsync(Fd) != 0) e = errno;
    const int f = Fermer(Fd);
    if (e == 0) e = f;
    if (e == 0 && ::rename(Temporaire.c_str(), Cible.c_str()) != 0) e = errno;
    if (e != 0) {
        ::unlink(Temporaire.c_str());
        return e;
    }
    SynchroniserDossier(Dossier);
    return 0;
}

// The copies of a file kept under a date: "Chrono.q86tps" has "Chrono_<date>.q86tps" and,
// for a second copy of the same second, "Chrono_<date>-2.q86tps" and so on. Only names of
// exactly that form are the program's own; a file the user named otherwise is never
// counted nor removed.
struct Copies {
    QDir Dossier;
    QString Base, Suffixe;

    explicit Copies(const std::string& Fichier) {
        const QFileInfo Info(QFile::decodeName(Fichier.c_str()));
        Dossier = Info.dir();
        Base = Info.completeBaseName();
        Suffixe = Info.suffix().isEmpty() ? QString() : "." + Info.suffix();
    }
    static QString Date(const QDateTime& Quand) { return Quand.toString("yyyy-MM-dd_HHmmss"); }
    QString Nom(const QString& Date, int Rang) const {
        return Base + "_" + Date + (Rang > 1 ? "-" + QString::number(Rang) : QString()) + Suffixe;
    }
    // The first name of that date that nothing holds yet (a copy kept in the same second
    // is never replaced).
    QString Libre(const QString& Date) const {
        for (int Rang = 1; Rang < 1000; ++Rang) {
            const QString n = Nom(Date, Rang);
            struct stat s {};
            if (::lstat(QFile::encodeName(Dossier.filePath(n)).constData(), &s) != 0) return n;
        }
        return QString();
    }
    // Removes the oldest copies (by the date and rank in their names) beyond the Garder
    // newest. The copy just made, Nouvelle, is one of those kept whatever its date says
    // (the clock may have been put back since the others were made).
    void Elaguer(int Garder, const QString& Nouvelle) {
        const QRegularExpression Forme("^" + QRegularExpression::escape(Base) +
                                       "_(\\d{4}-\\d{2}-\\d{2}_\\d{6})(?:-(\\d{1,3}))?" +
                                       QRegularExpression::escape(Suffixe) + "$");
        struct Copie {
            QString Date;
            int Rang;
            QString Nom;
        };
        std::vector<Copie> v;
        for (const QString& n : Dossier.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
            const QRegularExpressionMatch m = Forme.match(n);
            if (m.hasMatch() && n != Nouvelle)
                v.push_back(
                    {m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt(), n});
        }
        --Garder;
        if (static_cast<int>(v.size()) <= Garder) return;
        std::sort(v.begin(), v.end(), [](const Copie& a, const Copie& b) {
            return a.Date != b.Date ? a.Date < b.Date : a.Rang < b.Rang;
        });
        for (std::size_t i = 0; i + static_cast<std::size_t>(Garder) < v.size(); ++i)
            Dossier.remove(v[i].Nom);
        SynchroniserDossier(QFile::encodeName(Dossier.path()).toStdString());
    }
};

} // namespace

int PlatEcrireFichier(const char* Chemin, const void* Octets, std::size_t Taille) {
    if (!Chemin || !*Chemin || (!Octets && Taille > 0)) return EINVAL;
    return EcrireNatif(PlatCheminNatif(Chemin), Octets, Taille);
}

int PlatGarderPrecedent(const char* Chemin) {
    if (!Chemin || !*Chemin) return -1;
    // Through a link, the file it names is kept beside that file, and the link stays.
    std::string Fichier;
    if (Resoudre(PlatCheminNatif(Chemin), &Fichier) != 0) return -1;
    const QFileInfo Info(QFile::decodeName(Fichier.c_str()));
    if (!Info.exists()) return 1;
    if (!Info.isFile()) return -1;
    Copies c(Fichier);
    const QString Date = Copies::Date(Info.lastModified());
    // A copy kept in the same second stays: the file takes the next name of that date.
    // Anything else under the dated name (a folder) keeps the file where it was.
    const QFileInfo Pris(c.Dossier.filePath(c.Nom(Date, 1)));
    const QString Garde = Pris.isFile() && !Pris.isSymLink() ? c.Libre(Date) : c.Nom(Date, 1);
    if (Garde.isEmpty()) return -1;
    // One rename moves the file to its dated name, or nothing moves: the file then stays
    // where it was.
    if (::rename(QFile::encodeName(Info.filePath()).constData(),
                 QFile::encodeName(c.Dossier.filePath(Garde)).constData()) != 0)
        return -1;
    c.Elaguer(kPlatCopiesGardees, Garde);
    return 0;
}

int PlatGarderCopie(const char* Chemin, const void* Octets, std::size_t Taille,
                    std::string* Garde) {
    if (Garde) Garde->clear();
    if (!Chemin || !*Chemin || (!Octets && Taille > 0)) return EINVAL;
    std::string Fichier;
    if (const int e = Resoudre(PlatCheminNatif(Chemin), &Fichier); e != 0) return e;
    Copies c(Fichier);
    const QString Nom = c.Libre(Copies::Date(QDateTime::currentDateTime()));
    if (Nom.isEmpty()) return EEXIST;
    const std::size_t Barre = Fichier.rfind('/');
    const std::string Cible =
        (Barre == std::string::npos ? std::string() : Fichier.substr(0, Barre + 1)) +
        QFile::encodeName(Nom).toStdString();
    if (Garde) *Garde = Cible;
    if (const int e = EcrireNatif(Cible, Octets, Taille); e != 0) return e;
    c.Elaguer(kPlatCopiesGardees, Nom);
    return 0;
}

void PlatCheminVersTexte(const char* Chemin, char* Texte, std::size_t Taille) {
    PlatCopier1252(QFile::decodeName(PlatCheminNatif(Chemin).c_str()), Texte, Taille);
}
