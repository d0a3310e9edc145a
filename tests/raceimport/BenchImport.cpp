// Speed and memory of the competitor import: a 10,000-row import from a 20,000-row workbook
// (and from a 10,000-row .xls) with its column dialog validated as soon as it shows, the
// reading of a sheet alone, and the refusal of each hostile workbook. Reports times (of the
// clock: the reading helper works in a process of its own) and the peak of resident memory
// over that at the start of each benchmark ("peak_MB", from VmHWM), and of the reading
// helpers their own peak ("helper_peak_MB") and processor time per iteration
// ("helper_cpu_ms"), as the system gives them at each helper's end; checks nothing.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ClasseursHostiles.h"

#include "FQ86Race.h"
#include "FZnxGen.h"
#include "PlatClasseur.h"
#include "PlatUi.h"
#include "PlatUiTest.h"
#include "PlatUtil.h"
#include "Q86Ihm.h"
#include "Q86Race.h"
#include "testing/PlatClasseurTest.h"

namespace {

const std::string kClasseur = std::string(WORKBOOKS_DIR) + "/20000-lignes.xlsx";
const std::string kClasseurXls = std::string(WORKBOOKS_DIR) + "/10000-lignes.xls";

// Peak of resident memory from the start of a benchmark.
class Pic {
  public:
    Pic() {
        if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", f);
            std::fclose(f);
        }
        avant_ = hostile::Statut("VmRSS");
    }
    // After each iteration: what its reading helper took, once for each helper.
    void Noter() {
        long long Ko = 0;
        double Secondes = 0;
        int Dernier = 0, Reserve = 0;
        PlatClasseurTestLecteurs(Dernier, Reserve);
        if (!PlatClasseurTestUsageLecteur(Ko, Secondes) || Dernier == dernier_) return;
        dernier_ = Dernier;
        picAide_ = std::max(picAide_, Ko);
        processeurAide_ += Secondes;
        ++aides_;
    }
    void Rapporter(benchmark::State& State) const {
        State.counters["peak_MB"] = double(hostile::Statut("VmHWM") - avant_) / 1024.0;
        if (aides_ > 0) {
            State.counters["helper_peak_MB"] = double(picAide_) / 1024.0;
            State.counters["helper_cpu_ms"] = processeurAide_ * 1000.0 / double(aides_);
        }
    }

  private:
    long long avant_ = 0;
    long long picAide_ = 0;
    double processeurAide_ = 0;
    int aides_ = 0;
    int dernier_ = 0; // the process of the last helper noted
};

// Validates each column dialog as soon as it is shown, and closes each message.
class Valideur {
  public:
    Valideur() {
        QObject::connect(&t_, &QTimer::timeout, [this] {
            for (int h = dernier_; h < dernier_ + 1000; ++h) {
                QWidget* w = PlatUiTestPanel(h);
                if (!w || !w->isVisible()) continue;
                // A workbook refused shows its message: closed as well.
                const bool Message = w->objectName() == "FZNX_POPUP";
                if (!Message && w->objectName() != "FQ86R_EXL") continue;
                dernier_ = h;
                QTest::mouseClick(
                    PlatUiTestCtrl(h, Message ? int(FZNX_POPUP_OK) : int(FQ86R_EXL_VALIDER)),
                    Qt::LeftButton);
                return;
            }
        });
        t_.start(0);
    }

  private:
    QTimer t_;
    int dernier_ = 1;
};

// Imports follow each other at once, as they never do in the program (QV860_BENCH_ENCHAINE=1):
// the reading helper started after one may still be loading when the next one needs it.
bool gEnchaine = false;

// Imports the workbook at each iteration: Attendus competitors (any number with -1).
void Importer(benchmark::State& State, const std::string& Classeur, int Attendus) {
    Pic p;
    QTemporaryDir Dir; // the configuration file is written into the current folder
    const QString Avant = QDir::currentPath();
    QDir::setCurrent(Dir.path());
    std::vector<Q86RaceConcurrent> Tab(Q86RACE_NB_SLOTS);
    Q86RaceConcurrentG = Tab.data();
    Q86InstallerHooks();
    Q86EnregistrerCallbacks();
    const int Fen = LoadPanel(0, "FQ86Race.uir", FQ86R);
    DisplayPanel(Fen);
    Q86RaceConfigExcelDefaut(&Q86RaceExcelCnfG);
    Valideur v;
    for (auto _ : State) {
        if (!gEnchaine) {
            // Imports are seconds apart, the workbook chosen in a dialog meanwhile: the
            // program starts the reading helper while it is chosen. So here, out of the time.
            State.PauseTiming();
            PlatClasseurPreparer();
            ::usleep(30 * 1000);
            State.ResumeTiming();
        }
        const char r = Q86RaceLireExcel(Fen, Classeur.c_str(), 0, 0);
        p.Noter();
        if (r != 1 || (Attendus >= 0 && Q86RaceNbConcurrentG != Attendus)) {
            State.SkipWithError("the import did not read its competitors");
            break;
        }
    }
    State.counters["rows"] = Q86RaceNbConcurrentG;
    DiscardPanel(Fen);
    Q86RaceConcurrentG = nullptr;
    QDir::setCurrent(Avant);
    p.Rapporter(State);
}
void BM_Import10000Rows(benchmark::State& State) {
    Importer(State, kClasseur, Q86RACE_NB_SLOTS);
}
BENCHMARK(BM_Import10000Rows)->UseRealTime()->Unit(benchmark::kMillisecond);
void BM_Import10000RowsXls(benchmark::State& State) {
    Importer(State, kClasseurXls, Q86RACE_NB_SLOTS);
}
BENCHMARK(BM_Import10000RowsXls)->UseRealTime()->Unit(benchmark::kMillisecond);

// Opening a hostile workbook and reading its sheet as the import does, until it is refused.
void BM_RefuseBomb(benchmark::State& State) {
    const hostile::Bombe& b = hostile::Bombes()[static_cast<std::size_t>(State.range(0))];
    QTemporaryDir Dir;
    const std::string Chemin = Dir.filePath(b.Nom).toStdString();
    if (!hostile::EcrireZip(Chemin, b.Faire())) {
        State.SkipWithError("the workbook cannot be written");
        return;
    }
    State.SetLabel(b.Nom);
    Pic p;
    for (auto _ : State) {
        int App = 0, Cl = 0, Fe = 0;
        ExcelRpt_ApplicationNew(0, &App);
        int r = ExcelRpt_WorkbookOpen(App, Chemin.c_str(), &Cl);
        if (r == 0) {
            PlatClasseurRestreindre(Cl, "ABCE", 2, 10000);
            r = ExcelRpt_GetWorksheetFromIndex(Cl, 1, &Fe);
            ExcelRpt_WorkbookClose(Cl, 0);
            CA_DiscardObjHandle(Cl);
        }
        ExcelRpt_ApplicationQuit(App);
        CA_DiscardObjHandle(App);
        p.Noter();
        if (r != b.Code) {
            State.SkipWithError("the workbook was not refused");
            break;
        }
    }
    p.Rapporter(State);
}
BENCHMARK(BM_RefuseBomb)
    ->DenseRange(0, static_cast<int>(hostile::Bombes().size()) - 1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Opens the workbook and reads its first sheet, restricted as the import does when
// Colonnes is given; the first error, else 0.
int OuvrirEtLire(const std::string& Chemin, const char* Colonnes) {
    int App = 0, Cl = 0, Fe = 0;
    ExcelRpt_ApplicationNew(0, &App);
    int r = ExcelRpt_WorkbookOpen(App, Chemin.c_str(), &Cl);
    if (r == 0) {
        if (Colonnes) PlatClasseurRestreindre(Cl, Colonnes, 2, 10000);
        r = ExcelRpt_GetWorksheetFromIndex(Cl, 1, &Fe);
        if (Fe) CA_DiscardObjHandle(Fe);
        ExcelRpt_WorkbookClose(Cl, 0);
        CA_DiscardObjHandle(Cl);
    }
    ExcelRpt_ApplicationQuit(App);
    CA_DiscardObjHandle(App);
    return r;
}

// A workbook within every bound that costs the parser or the archive library dear, read as
// the import reads it, once: its label names it and "code" is how its read ended.
void BM_ReadCostlyWorkbook(benchmark::State& State) {
    const hostile::Gouffre& g = hostile::Gouffres()[static_cast<std::size_t>(State.range(0))];
    QTemporaryDir Dir;
    const std::string Chemin = Dir.filePath(g.Nom).toStdString();
    if (!g.Ecrire(Chemin)) {
        State.SkipWithError("the workbook cannot be written");
        return;
    }
    State.SetLabel(g.Nom);
    Pic p;
    int r = 0;
    for (auto _ : State) {
        r = OuvrirEtLire(Chemin, "ABCE");
        p.Noter();
    }
    State.counters["code"] = r;
    p.Rapporter(State);
}
BENCHMARK(BM_ReadCostlyWorkbook)
    ->DenseRange(0, static_cast<int>(hostile::Gouffres().size()) - 1)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The largest workbook the reader's bounds let through: its sheet read whole (500,000 cells,
// 32 MB of text), or as the import restricts it (argument 1).
void BM_ReadLargestWorkbookWithinTheBounds(benchmark::State& State) {
    QTemporaryDir Dir;
    const std::string Chemin = Dir.filePath("le-plus-grand.xlsx").toStdString();
    if (!hostile::EcrireZip(Chemin, hostile::LePlusGrand(), 1)) {
        State.SkipWithError("the workbook cannot be written");
        return;
    }
    Pic p;
    for (auto _ : State) {
        const int r = OuvrirEtLire(Chemin, State.range(0) ? "ABCE" : nullptr);
        p.Noter();
        if (r != 0) {
            State.SkipWithError(r == EXR_DEMESURE ? "refused: beyond the bounds"
                                                  : "refused: cannot be read");
            break;
        }
    }
    p.Rapporter(State);
}
BENCHMARK(BM_ReadLargestWorkbookWithinTheBounds)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_OpenAndReadSheet20000Rows(benchmark::State& State) {
    Pic p;
    for (auto _ : State) {
        int App = 0, Cl = 0, Fe = 0;
        ExcelRpt_ApplicationNew(0, &App);
        ExcelRpt_WorkbookOpen(App, kClasseur.c_str(), &Cl);
        if (ExcelRpt_GetWorksheetFromIndex(Cl, 1, &Fe) != 0) {
            State.SkipWithError("the workbook cannot be read");
            break;
        }
        CA_DiscardObjHandle(Fe);
        ExcelRpt_WorkbookClose(Cl, 0);
        CA_DiscardObjHandle(Cl);
        ExcelRpt_ApplicationQuit(App);
        CA_DiscardObjHandle(App);
        p.Noter();
    }
    p.Rapporter(State);
}
BENCHMARK(BM_OpenAndReadSheet20000Rows)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    PlatInitialiser(argc, argv);
    // QV860_BENCH_EN_PLACE=1 reads the .xlsx workbooks in the program itself, as the
    // fuzz targets do, to compare with the reading helper.
    if (const char* EnPlace = std::getenv("QV860_BENCH_EN_PLACE"); EnPlace && *EnPlace == '1')
        PlatClasseurTestXlsxEnPlace(true);
    if (const char* Enchaine = std::getenv("QV860_BENCH_ENCHAINE"); Enchaine && *Enchaine == '1')
        gEnchaine = true;
    // QV860_BENCH_TAS_MO holds that much heap, touched, as the running program holds its
    // own, for every benchmark.
    if (const char* Tas = std::getenv("QV860_BENCH_TAS_MO"); Tas && std::atoi(Tas) > 0) {
        static std::vector<std::string> Tenu;
        for (int i = 0; i < std::atoi(Tas); ++i)
            Tenu.emplace_back(std::size_t(1) << 20, 'x');
    }
    // QV860_BENCH_CLASSEUR names a workbook of one's own to import too (any number of rows).
    if (const char* Autre = std::getenv("QV860_BENCH_CLASSEUR"); Autre && *Autre) {
        static const std::string Chemin = Autre;
        benchmark::RegisterBenchmark("BM_ImportGivenWorkbook",
                                     [](benchmark::State& State) { Importer(State, Chemin, -1); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    // QV860_BENCH_LIRE=path reads that workbook once as the import reads it, prints how the
    // read ended, its time and its helper's processor time and peak memory, and ends.
    if (const char* Lire = std::getenv("QV860_BENCH_LIRE"); Lire && *Lire) {
        const auto Debut = std::chrono::steady_clock::now();
        const int r = OuvrirEtLire(Lire, "ABCE");
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - Debut).count();
        long long Ko = 0;
        double Processeur = 0;
        PlatClasseurTestUsageLecteur(Ko, Processeur);
        std::printf("code=%d seconds=%.3f helper_cpu_s=%.3f helper_peak_MB=%.1f\n", r, s,
                    Processeur, double(Ko) / 1024.0);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
