// The folder of the print files: this user's own, never one that another user could have
// made or linked first.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "PlatUtil.h"

namespace {

// Mode bits of a path (not followed when it is a link), -1 when it is not there.
int Mode(const QString& Chemin) {
    struct stat s;
    if (lstat(QFile::encodeName(Chemin).constData(), &s) != 0) return -1;
    return static_cast<int>(s.st_mode & 07777);
}

bool EstDossier(const QString& Chemin) {
    struct stat s;
    return lstat(QFile::encodeName(Chemin).constData(), &s) == 0 && S_ISDIR(s.st_mode);
}

// The runtime and temporary folders of the case in a folder of its own.
class DossierImpression : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        for (const char* v : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
            const char* a = std::getenv(v);
            Anciens.push_back({v, a ? a : "", a != nullptr});
        }
        ASSERT_TRUE(QDir(Dir.path()).mkpath("tmp"));
        setenv("TMPDIR", QFile::encodeName(Dir.filePath("tmp")).constData(), 1);
        unsetenv("XDG_RUNTIME_DIR");
    }
    void TearDown() override {
        for (const auto& a : Anciens)
            if (a.Present)
                setenv(a.Nom, a.Valeur.c_str(), 1);
            else
                unsetenv(a.Nom);
    }
    // A runtime folder of this user with the given mode.
    void Runtime(int ModeDossier) {
        ASSERT_TRUE(QDir(Dir.path()).mkpath("run"));
        ASSERT_EQ(chmod(QFile::encodeName(Dir.filePath("run")).constData(), ModeDossier), 0);
        setenv("XDG_RUNTIME_DIR", QFile::encodeName(Dir.filePath("run")).constData(), 1);
    }
    // GetWindowsDirs: its result, the Windows folder and what went to the standard error.
    int Demander(QString* Windows, std::string* Erreur = nullptr) {
        char w[260], s[260];
        std::memset(w, 'x', sizeof w);
        std::memset(s, 'x', sizeof s);
        testing::internal::CaptureStderr();
        const int r = GetWindowsDirs(w, sizeof w, s, sizeof s);
        const std::string e = testing::internal::GetCapturedStderr();
        if (Erreur) *Erreur = e;
        *Windows = QString::fromLatin1(w);
        EXPECT_STREQ(w, s);
        return r;
    }
    QString Tmp(const QString& Nom) const { return Dir.filePath("tmp/" + Nom); }
    QString Usuel() const { return Tmp("qv860-" + QString::number(geteuid())); }

    struct Ancien {
        const char* Nom;
        std::string Valeur;
        bool Present;
    };
    std::vector<Ancien> Anciens;
    QTemporaryDir Dir;
};

// The folder and its two subfolders exist, belong to this user alone, and take a file.
void VerifierPrive(const QString& W) {
    for (const QString& d : {W, W + "/temp", W + "/Temp"}) {
        SCOPED_TRACE(d.toStdString());
        EXPECT_TRUE(EstDossier(d));
        EXPECT_EQ(Mode(d), 0700);
    }
    QFile f(W + "/temp/ZtPrintChronoQ86.txt");
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST_F(DossierImpression, ARuntimeFolderOfThisUserHoldsTheFolder) {
    ASSERT_NO_FATAL_FAILURE(Runtime(0700));
    QString W;
    std::string e;
    EXPECT_EQ(Demander(&W, &e), 0);
    EXPECT_EQ(W, Dir.filePath("run/qv860"));
    EXPECT_EQ(e, "");
    VerifierPrive(W);
    // Asked again: the same folder, as it is.
    EXPECT_EQ(Demander(&W), 0);
    EXPECT_EQ(W, Dir.filePath("run/qv860"));
}

TEST_F(DossierImpression, WithoutASoundRuntimeFolderTheTemporaryFolderHoldsIt) {
    QString W;
    EXPECT_EQ(Demander(&W), 0);
    EXPECT_EQ(W, Usuel());
    VerifierPrive(W);
    // A runtime folder that others may enter is not used.
    ASSERT_NO_FATAL_FAILURE(Runtime(0755));
    EXPECT_EQ(Demander(&W), 0);
    EXPECT_EQ(W, Usuel());
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath("run/qv860")));
}

// What another user (or an accident) may have left where the folder goes.
struct Piege {
    const char* Nom;
    std::function<bool(const QString& Usuel, const QString& Cible)> Poser;
    const char* Raison;
};

bool Lien(const QString& De, const QString& Vers) {
    if (symlink(QFile::encodeName(Vers).constData(), QFile::encodeName(De).constData()) != 0)
        return false;
    // Made by someone else when the test may say so.
    if (geteuid() == 0) return lchown(QFile::encodeName(De).constData(), 65534, 65534) == 0;
    return true;
}

bool Dossier(const QString& Chemin, int ModeDossier) {
    return QDir().mkpath(Chemin) && chmod(QFile::encodeName(Chemin).constData(), ModeDossier) == 0;
}

TEST_F(DossierImpression, AForeignOrLinkedFolderIsRefusedAndAPrivateOneTakesItsPlace) {
    const Piege pieges[] = {
        {"a link of another user to a folder of theirs",
         [](const QString& u, const QString& c) { return Lien(u, c); }, "is a symbolic link"},
        {"a file",
         [](const QString& u, const QString&) {
             QFile f(u);
             return f.open(QIODevice::WriteOnly);
         },
         "is not a folder"},
        {"a folder others may write into",
         [](const QString& u, const QString&) { return Dossier(u, 0777); },
         "is open to others (mode 0777, not 0700)"},
        {"a link as its temp folder",
         [](const QString& u, const QString& c) {
             return Dossier(u, 0700) && Lien(u + "/temp", c);
         },
         "/temp is a symbolic link"},
        {"a folder of another user",
         [](const QString& u, const QString&) {
             return Dossier(u, 0700) && chown(QFile::encodeName(u).constData(), 65534, 65534) == 0;
         },
         "belongs to user 65534"},
    };
    for (const Piege& p : pieges) {
        SCOPED_TRACE(p.Nom);
        if (std::string(p.Raison).find("65534") != std::string::npos && geteuid() != 0) {
            std::printf("  (a folder of another user needs root to be made: left out)\n");
            continue;
        }
        QTemporaryDir Cas(Dir.filePath("tmp/cas-XXXXXX"));
        ASSERT_TRUE(Cas.isValid());
        setenv("TMPDIR", QFile::encodeName(Cas.path()).constData(), 1);
        const QString u = Cas.filePath("qv860-" + QString::number(geteuid()));
        const QString cible = Cas.filePath("cible");
        ASSERT_TRUE(Dossier(cible, 0777));
        ASSERT_TRUE(p.Poser(u, cible));

        QString W;
        std::string e;
        EXPECT_EQ(Demander(&W, &e), -1);
        // Said clearly, with the place and the reason.
        EXPECT_NE(e.find("print folder refused"), std::string::npos) << e;
        EXPECT_NE(e.find(p.Raison), std::string::npos) << e;
        EXPECT_NE(e.find(u.toStdString()), std::string::npos) << e;
        // Nothing was made where the other user pointed, and the folder given is another.
        EXPECT_TRUE(QDir(cible).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        EXPECT_FALSE(W.isEmpty());
        EXPECT_NE(W, u);
        EXPECT_FALSE(W.startsWith(u + "/"));
        EXPECT_TRUE(W.startsWith(Cas.path() + "/qv860-")) << W.toStdString();
        VerifierPrive(W);
        EXPECT_TRUE(QDir(cible).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        // The next print of the run goes to the same private folder.
        QString W2;
        EXPECT_EQ(Demander(&W2), -1);
        EXPECT_EQ(W2, W);
    }
}

} // namespace
