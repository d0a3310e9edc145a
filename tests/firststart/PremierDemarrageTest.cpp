// The first start builds what the program needs and nothing more: scripts/run.sh asks the
// build for the target "program" (scripts/build.sh alone still builds everything), and that
// target brings the program, the simulator, panels, texts, sounds and manuals without a
// single test or benchmark.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

namespace {

bool Ecrire(const QString& Chemin, const QByteArray& Texte, bool Executable) {
    QFile f(Chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    if (f.write(Texte) != Texte.size()) return false;
    f.close();
    if (Executable) f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

QString Lire(const QString& Chemin) {
    QFile f(Chemin);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A copy of the project's scripts in a folder of its own, where cmake, the installation
// of the packages and the program only write down how they were called.
class Scripts : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        QDir d(Dir.path());
        ASSERT_TRUE(d.mkpath("scripts") && d.mkpath("outils") && d.mkpath("build/bin"));
        for (const char* s : {"run.sh", "build.sh"})
            ASSERT_TRUE(QFile::copy(QString(SOURCE_DIR "/scripts/") + s,
                                    Dir.filePath(QString("scripts/") + s)));
        ASSERT_TRUE(Ecrire(Dir.filePath("scripts/install-deps.sh"),
                           "#!/bin/sh\necho install >> \"$JOURNAL\"\n", true));
        ASSERT_TRUE(Ecrire(Dir.filePath("outils/cmake"),
                           "#!/bin/sh\necho \"cmake $*\" >> \"$JOURNAL\"\n", true));
        ASSERT_TRUE(Ecrire(Dir.filePath("build/bin/qv860"),
                           "#!/bin/sh\necho \"qv860 $*\" >> \"$JOURNAL\"\n", true));
    }

    // Runs a script of the copy; its journal, or "" when it did not end well.
    QString Lancer(const QString& Script, const QStringList& Arguments) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", Dir.filePath("outils") + ":" + env.value("PATH"));
        env.insert("JOURNAL", Dir.filePath("journal"));
        env.insert("QV860_BUILD_DIR", Dir.filePath("build"));
        env.insert("QV860_JOBS", "3");
        env.remove("QV860_TARGET");
        p.setProcessEnvironment(env);
        p.start("bash", QStringList{Dir.filePath("scripts/" + Script)} + Arguments);
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0) {
            ADD_FAILURE() << Script.toStdString() << ": " << p.readAllStandardError().toStdString();
            return {};
        }
        return Lire(Dir.filePath("journal"));
    }

    QTemporaryDir Dir;
};

TEST_F(Scripts, RunBuildsOnlyTheProgramThenStartsItWithItsArguments) {
    const QString b = Dir.filePath("build");
    EXPECT_EQ(Lancer("run.sh", {"--script", "x.txt"}).toStdString(),
              ("install\n"
               "cmake -S " +
               Dir.path() + " -B " + b +
               " -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo\n"
               "cmake --build " +
               b +
               " --parallel 3 --target program\n"
               "qv860 --script x.txt\n")
                  .toStdString());
}

TEST_F(Scripts, BuildWithoutATargetBuildsEverything) {
    const QString b = Dir.filePath("build");
    EXPECT_EQ(Lancer("build.sh", {"-DQV860_SANITIZE=ON"}).toStdString(),
              ("cmake -S " + Dir.path() + " -B " + b +
               " -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV860_SANITIZE=ON\n"
               "cmake --build " +
               b + " --parallel 3\n")
                  .toStdString());
}

// Every command the build runs for the target "program", up-to-date or not.
TEST(Cible, ProgramBringsWhatTheProgramNeedsAndNoTest) {
    if (std::string(GENERATOR) != "Ninja") GTEST_SKIP() << "the build is not made with Ninja";
    QProcess p;
    p.start(MAKE_PROGRAM, {"-C", BUILD_DIR, "-t", "commands", "program"});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString Commandes = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* Attendu :
         {"-o bin/qv860 ", "-o bin/qv860-sim ", "Texts", "qv860-bips ", "QV860_Manager_DE.md"})
        EXPECT_TRUE(Commandes.contains(Attendu)) << Attendu;
    for (const char* Interdit : {"bin/test_", "bin/bench_", "gtest", "benchmark"})
        EXPECT_FALSE(Commandes.contains(Interdit)) << Interdit;
}

} // namespace
