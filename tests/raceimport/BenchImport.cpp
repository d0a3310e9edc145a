// Speed of the competitor import: a 10,000-row import from a 20,000-row workbook with its
// column dialog validated as soon as it shows, and the reading of that workbook's sheet
// alone. Reports times; checks nothing.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <vector>

#include "FQ86Race.h"
#include "PlatClasseur.h"
#include "PlatUi.h"
#include "PlatUiTest.h"
#include "PlatUtil.h"
#include "Q86Ihm.h"
#include "Q86Race.h"

namespace {

const std::string kClasseur = std::string(WORKBOOKS_DIR) + "/20000-lignes.xlsx";

// Validates each column dialog as soon as it is shown.
class Valideur {
  public:
    Valideur() {
        QObject::connect(&t_, &QTimer::timeout, [this] {
            for (int h = dernier_; h < dernier_ + 1000; ++h) {
                QWidget* w = PlatUiTestPanel(h);
                if (!w || !w->isVisible() || w->objectName() != "FQ86R_EXL") continue;
                dernier_ = h;
                QTest::mouseClick(PlatUiTestCtrl(h, FQ86R_EXL_VALIDER), Qt::LeftButton);
                return;
            }
        });
        t_.start(0);
    }

  private:
    QTimer t_;
    int dernier_ = 1;
};

void BM_Import10000Rows(benchmark::State& State) {
    QTemporaryDir Dir; // the configuration file is written into the current folder
    const QString Avant = QDir::currentPath();
    QDir::setCurrent(Dir.path());
    std::vector<Q86RaceConcurrent> Tab(Q86RACE_NB_SLOTS);
    Q86RaceConcurrentG = Tab.data();
    Q86EnregistrerCallbacks();
    const int Fen = LoadPanel(0, "FQ86Race.uir", FQ86R);
    DisplayPanel(Fen);
    Q86RaceConfigExcelDefaut(&Q86RaceExcelCnfG);
    Valideur v;
    for (auto _ : State) {
        const char r = Q86RaceLireExcel(Fen, kClasseur.c_str(), 0, 0);
        if (r != 1 || Q86RaceNbConcurrentG != Q86RACE_NB_SLOTS) {
            State.SkipWithError("the import did not read 10,000 competitors");
            break;
        }
    }
    State.counters["rows"] = Q86RaceNbConcurrentG;
    DiscardPanel(Fen);
    Q86RaceConcurrentG = nullptr;
    QDir::setCurrent(Avant);
}
BENCHMARK(BM_Import10000Rows)->Unit(benchmark::kMillisecond);

void BM_OpenAndReadSheet20000Rows(benchmark::State& State) {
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
    }
}
BENCHMARK(BM_OpenAndReadSheet20000Rows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    PlatInitialiser(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
