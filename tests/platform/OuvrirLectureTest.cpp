// The opener of every file the program reads whole (PlatOuvrirLecture): a regular file,
// through its links, is opened; a pipe nobody writes, a device, a socket and a folder are
// refused at once, and what a reader was given keeps reading the file it was opened on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "DossierEssai.h"
#include "PlatFichiersInterne.h"
#include "PlatUtil.h"
#include "TubeNomme.h"

namespace fs = std::filesystem;

namespace {

class Dossier : public DossierEssai {
  public:
    Dossier() : DossierEssai("/tmp/qv860-lire-XXXXXX") {}
};

void Ecrire(const std::string& Chemin, const std::string& Octets) {
    std::ofstream(Chemin, std::ios::binary) << Octets;
}

std::string Tout(std::FILE* f) {
    std::string s;
    char b[4096];
    std::size_t n = 0;
    while ((n = std::fread(b, 1, sizeof b, f)) > 0)
        s.append(b, n);
    return s;
}

struct Cas {
    const char* Nom;
    // Makes the entry "cible" in the folder (or names a path of the system); its path.
    std::function<std::string(const Dossier&)> Preparer;
    int Erreur;          // 0: opened
    const char* Contenu; // what reads from it when opened
};

class OuvrirLecture : public ::testing::TestWithParam<Cas> {};

TEST_P(OuvrirLecture, OnlyARegularFileIsOpenedAndNothingWaits) {
    const Cas& c = GetParam();
    Dossier D;
    ASSERT_TRUE(D.Pret());
    Ecrire(D / "temps.q86tps", "times");
    // A pipe nobody writes: an open that waited would be set free after the delay, with
    // content, and take that long.
    TubeNomme Tube(D / "tube", "from the pipe", 5.0);
    ASSERT_TRUE(Tube.Cree());
    const std::string Chemin = c.Preparer(D);
    std::FILE* f = nullptr;
    int e = 0;
    const double Duree = TubeNomme::Duree([&] {
        errno = 0;
        f = PlatOuvrirLecture(Chemin.c_str());
        e = errno;
    });
    EXPECT_LT(Duree, Tube.Delai());
    if (c.Erreur == 0) {
        ASSERT_NE(f, nullptr) << std::strerror(e);
        EXPECT_EQ(Tout(f), c.Contenu);
        std::fclose(f);
    } else {
        EXPECT_EQ(f, nullptr);
        if (f) std::fclose(f);
        EXPECT_EQ(e, c.Erreur) << std::strerror(e);
    }
    EXPECT_EQ(Tube.Servis(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Fichiers, OuvrirLecture,
    ::testing::Values(Cas{"File", [](const Dossier& D) { return D / "temps.q86tps"; }, 0, "times"},
                      Cas{"BackslashPath",
                          [](const Dossier& D) {
                              std::string p = D / "temps.q86tps";
                              p[p.rfind('/')] = '\\';
                              return p;
                          },
                          0, "times"},
                      Cas{"LinkToAFile",
                          [](const Dossier& D) {
                              fs::create_symlink(D / "temps.q86tps", D / "lien");
                              return D / "lien";
                          },
                          0, "times"},
                      Cas{"Missing", [](const Dossier& D) { return D / "absent"; }, ENOENT, ""},
                      Cas{"DanglingLink",
                          [](const Dossier& D) {
                              fs::create_symlink(D / "absent", D / "lien");
                              return D / "lien";
                          },
                          ENOENT, ""},
                      Cas{"Empty", [](const Dossier&) { return std::string(); }, ENOENT, ""},
                      Cas{"Pipe", [](const Dossier& D) { return D / "tube"; }, EINVAL, ""},
                      Cas{"LinkToAPipe",
                          [](const Dossier& D) {
                              fs::create_symlink(D / "tube", D / "lien");
                              return D / "lien";
                          },
                          EINVAL, ""},
                      Cas{"EndlessDevice", [](const Dossier&) { return std::string("/dev/zero"); },
                          EINVAL, ""},
                      Cas{"Socket",
                          [](const Dossier& D) {
                              const std::string p = D / "prise";
                              const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
                              sockaddr_un a{};
                              a.sun_family = AF_UNIX;
                              std::snprintf(a.sun_path, sizeof a.sun_path, "%s", p.c_str());
                              ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
                              ::close(s);
                              return p;
                          },
                          EINVAL, ""},
                      Cas{"Folder",
                          [](const Dossier& D) {
                              fs::create_directory(D / "dossier");
                              return D / "dossier";
                          },
                          EISDIR, ""}),
    [](const ::testing::TestParamInfo<Cas>& i) { return std::string(i.param.Nom); });

// A reader that takes a path is given one that opens the file the check was made on, even
// when its name has been given to a pipe since.
TEST(CheminOuvert, NamesTheOpenFileWhateverBecomesOfItsName) {
    Dossier D;
    ASSERT_TRUE(D.Pret());
    const std::string Chemin = D / "classeur.xlsx";
    Ecrire(Chemin, "workbook bytes");
    std::FILE* f = PlatOuvrirLecture(Chemin.c_str());
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(::unlink(Chemin.c_str()), 0);
    TubeNomme Tube(Chemin, "from the pipe", 5.0);
    ASSERT_TRUE(Tube.Cree());
    const std::string Ouvert = PlatCheminOuvert(f, Chemin);
    std::string Lu;
    const double Duree = TubeNomme::Duree([&] {
        std::ifstream g(Ouvert, std::ios::binary);
        Lu.assign(std::istreambuf_iterator<char>(g), {});
    });
    std::fclose(f);
    EXPECT_LT(Duree, Tube.Delai());
    EXPECT_EQ(Lu, "workbook bytes");
    EXPECT_EQ(Tube.Servis(), 0);
}

} // namespace
