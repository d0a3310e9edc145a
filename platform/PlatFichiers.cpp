// Files written whole or not at all, the previous generation of a file kept under its
// date, and paths turned into texts.
#include "PlatUtil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

// A device, a pipe or anything else that is not a regular file cannot be replaced by a
// rename: it is written in place, every write and the close checked.
int EcrireEnPlace(const std::string& Chemin, const void* Octets, std::size_t Taille) {
    const int Fd = ::open(Chemin.c_str(), O_WRONLY | O_CLOEXEC);
    if (Fd < 0) return errno;
    int e = ToutEcrire(Fd, static_cast<const unsigned char*>(Octets), Taille);
    const int f = Fermer(Fd);
    return e != 0 ? e : f;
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

} // namespace

int PlatEcrireFichier(const char* Chemin, const void* Octets, std::size_t Taille) {
    if (!Chemin || !*Chemin || (!Octets && Taille > 0)) return EINVAL;
    std::string Cible = PlatCheminNatif(Chemin);
    struct stat Etat {};
    bool Existe = ::stat(Cible.c_str(), &Etat) == 0;
    if (Existe && S_ISDIR(Etat.st_mode)) return EISDIR;
    if (Existe && !S_ISREG(Etat.st_mode)) return EcrireEnPlace(Cible, Octets, Taille);
    // A link is followed: the file it names takes the new content, the link stays.
    struct stat Lien {};
    if (::lstat(Cible.c_str(), &Lien) == 0 && S_ISLNK(Lien.st_mode)) {
        char* Reel = ::realpath(Cible.c_str(), nullptr);
        if (Reel) {
            Cible = Reel;
            std::free(Reel);
        }
    }

    std::string Dossier, Nom;
    Decouper(Cible, &Dossier, &Nom);
    // The temporary name stays within the longest name a folder takes.
    const std::string Temporaire = Dossier + "/.~" + Nom.substr(0, 180) + "." +
                                   std::to_string(::getpid()) + "." +
                                   std::to_string(gCompteurTemporaires++) + ".tmp";
    const int Fd =
        ::open(Temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, Existe ? 0600 : 0666);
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

int PlatGarderPrecedent(const char* Chemin) {
    if (!Chemin || !*Chemin) return -1;
    const QString Cible = QFile::decodeName(PlatCheminNatif(Chemin).c_str());
    const QFileInfo Info(Cible);
    if (!Info.exists()) return 1;
    if (!Info.isFile()) return -1;
    const QString Base = Info.completeBaseName();
    const QString Suffixe = Info.suffix().isEmpty() ? QString() : "." + Info.suffix();
    const QDateTime Date = Info.lastModified();
    const QString Garde = Base + "_" + Date.toString("yyyy-MM-dd_HHmmss") + Suffixe;
    QDir Dossier = Info.absoluteDir();
    // The generation kept before: the same name with a date of that form.
    const QRegularExpression Forme("^" + QRegularExpression::escape(Base) +
                                   "_\\d{4}-\\d{2}-\\d{2}_\\d{6}" +
                                   QRegularExpression::escape(Suffixe) + "$");
    if (!QFile::rename(Info.absoluteFilePath(), Dossier.filePath(Garde + ".~"))) return -1;
    for (const QString& n : Dossier.entryList(QDir::Files | QDir::Hidden))
        if (Forme.match(n).hasMatch()) Dossier.remove(n);
    if (!QFile::rename(Dossier.filePath(Garde + ".~"), Dossier.filePath(Garde))) return -1;
    SynchroniserDossier(QFile::encodeName(Dossier.absolutePath()).toStdString());
    return 0;
}

void PlatCheminVersTexte(const char* Chemin, char* Texte, std::size_t Taille) {
    PlatCopier1252(QFile::decodeName(Chemin ? Chemin : ""), Texte, Taille);
}
