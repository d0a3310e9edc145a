// Speed of the panel layer: large tables, the idle cost of a polling loop, the time
// from a click to its commit and from a serial line to its callback.
//
// BM_PollingLoop reports its numbers as counters, in one row: idle_cpu_share (CPU time
// of the idle loop as a share of one core, 1.0 = a core kept busy), idle_turns_per_s, and
// the mean and largest latencies in milliseconds of a serial line and of a click.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMetaObject>
#include <QTest>

#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "PlatPortsCom.h"
#include "PlatRs232.h"
#include "PlatUi.h"
#include "PlatUiTest.h"
#include "PlatUtil.h"
#include "RessourceEssai.h"

namespace {

double CpuSecondes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int Panel() {
    static int p = [] {
        int h = LoadPanel(0, RessourceEssai().c_str(), ESSAI_PANEL);
        DisplayPanel(h);
        return h;
    }();
    return p;
}

void Remplir(int p, int n) {
    DeleteTableRows(p, E_TABLE, 1, -1);
    InsertTableRows(p, E_TABLE, -1, n, VAL_CELL_STRING);
    char b[32];
    for (int r = 1; r <= n; ++r) {
        std::snprintf(b, sizeof b, "%d", (r * 7919) % n);
        SetTableCellVal(p, E_TABLE, MakePoint(1, r), b);
        std::snprintf(b, sizeof b, "Concurrent %05d", (r * 104729) % n);
        SetTableCellVal(p, E_TABLE, MakePoint(2, r), b);
        std::snprintf(b, sizeof b, "0:%02d.%05d", r % 60, r);
        SetTableCellVal(p, E_TABLE, MakePoint(3, r), b);
    }
}

void BM_TableInsertRows10000(benchmark::State& st) {
    int p = Panel();
    for (auto _ : st) {
        DeleteTableRows(p, E_TABLE, 1, -1);
        InsertTableRows(p, E_TABLE, -1, 10000, VAL_CELL_STRING);
    }
}
BENCHMARK(BM_TableInsertRows10000)->Unit(benchmark::kMillisecond);

void BM_TableFill10000x3(benchmark::State& st) {
    int p = Panel();
    for (auto _ : st)
        Remplir(p, 10000);
}
BENCHMARK(BM_TableFill10000x3)->Unit(benchmark::kMillisecond);

// Appending rows one at a time, as results arrive, each with its row colour.
void BM_TableAppendOneByOne10000(benchmark::State& st) {
    int p = Panel();
    for (auto _ : st) {
        DeleteTableRows(p, E_TABLE, 1, -1);
        for (int r = 1; r <= 10000; ++r) {
            InsertTableRows(p, E_TABLE, -1, 1, VAL_CELL_STRING);
            SetTableCellVal(p, E_TABLE, MakePoint(1, r), r);
            SetTableCellRangeAttribute(p, E_TABLE, MakeRect(r, 1, 1, -1), ATTR_TEXT_BGCOLOR,
                                       r % 2 ? 0xE8E8E8 : 0xFFFFFF);
        }
    }
}
BENCHMARK(BM_TableAppendOneByOne10000)->Unit(benchmark::kMillisecond);

// The same, with each new row's size mode and height set, as the time list does.
void BM_TableAppendWithRowHeight10000(benchmark::State& st) {
    int p = Panel();
    for (auto _ : st) {
        DeleteTableRows(p, E_TABLE, 1, -1);
        for (int r = 1; r <= 10000; ++r) {
            InsertTableRows(p, E_TABLE, r, 1, VAL_CELL_STRING);
            SetTableCellVal(p, E_TABLE, MakePoint(1, r), r);
            SetTableRowAttribute(p, E_TABLE, r, ATTR_SIZE_MODE, VAL_USE_EXPLICIT_SIZE);
            SetTableRowAttribute(p, E_TABLE, r, ATTR_ROW_HEIGHT, 14);
            SetCtrlAttribute(p, E_TABLE, ATTR_FIRST_VISIBLE_ROW, r);
        }
    }
}
BENCHMARK(BM_TableAppendWithRowHeight10000)->Unit(benchmark::kMillisecond);

void BM_TableSort10000(benchmark::State& st) {
    int p = Panel();
    Remplir(p, 10000);
    int desc = 0;
    for (auto _ : st) {
        SortTableCells(p, E_TABLE, MakeRect(1, 1, -1, -1), VAL_ROW_MAJOR, 2, desc, nullptr,
                       nullptr);
        desc = 1 - desc;
    }
}
BENCHMARK(BM_TableSort10000)->Unit(benchmark::kMillisecond);

void BM_TableColourRows10000(benchmark::State& st) {
    int p = Panel();
    Remplir(p, 10000);
    for (auto _ : st)
        for (int r = 1; r <= 10000; ++r)
            SetTableCellRangeAttribute(p, E_TABLE, MakeRect(r, 1, 1, -1), ATTR_TEXT_BGCOLOR,
                                       r % 2 ? 0xE8E8E8 : 0xFFFFFF);
}
BENCHMARK(BM_TableColourRows10000)->Unit(benchmark::kMillisecond);

// ---- the polling loop: idle cost, serial line and click latencies ----------------------

// A main-window style loop over a shown panel with nothing happening, for Secondes:
// its CPU time as a share of one core, and its turns per second.
void Repos(double Secondes, double* Part, double* Tours) {
    Panel();
    int p, c;
    long tours = 0;
    const double cpu0 = CpuSecondes();
    const double t0 = Timer();
    while (Timer() < t0 + Secondes) {
        GetUserEvent(0, &p, &c);
        ++tours;
    }
    const double reel = Timer() - t0;
    *Part = (CpuSecondes() - cpu0) / reel;
    *Tours = tours / reel;
}

struct Latences {
    double Somme = 0, Max = 0;
    int N = 0;
    void Ajouter(double Ms) {
        Somme += Ms;
        Max = std::max(Max, Ms);
        ++N;
    }
    double Moyenne() const { return N ? Somme / N : 0; }
};

// A click posted from another thread while the loop sleeps, until GetUserEvent returns it.
void Clics(int Nombre, Latences* L) {
    int h = Panel();
    auto* b = qobject_cast<QAbstractButton*>(PlatUiTestCtrl(h, E_OK));
    for (int n = 0; n < Nombre; ++n) {
        std::atomic<double> t0{0};
        std::thread poste([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(3 + n % 17));
            t0 = Timer();
            QMetaObject::invokeMethod(
                b, [b] { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); },
                Qt::QueuedConnection);
        });
        int p = 0, c = 0;
        double limite = Timer() + 2.0;
        while (Timer() < limite && !(GetUserEvent(0, &p, &c) == EVENT_COMMIT && c == E_OK)) {
        }
        const double fin = Timer();
        poste.join();
        L->Ajouter((fin - t0) * 1000.0);
    }
}

std::atomic<double> gLigneVue{0};

void RappelLigne(int port, int, void*) {
    char b[300];
    while (GetInQLen(port) > 0) {
        if (ComRdTerm(port, b, 256, 10) <= 0) break;
    }
    gLigneVue = Timer();
}

// A line written to a pseudo-terminal by another thread while the loop sleeps, until the
// line callback ran. False when no pseudo-terminal could be had.
bool Lignes(int Nombre, Latences* L) {
    Panel();
    int maitre = -1, esclave = -1;
    char nom[128] = {};
    if (openpty(&maitre, &esclave, nom, nullptr, nullptr) != 0) return false;
    termios t{};
    tcgetattr(esclave, &t);
    cfmakeraw(&t);
    tcsetattr(esclave, TCSANOW, &t);
    close(esclave);
    const char* extra[] = {nom};
    PlatPortsListeSysteme(0);
    PlatPortsDefinirExtra(extra, 1);
    const int port = PlatPortDuDevice(nom);
    if (port < 1 || OpenComConfig(port, "", 9600, 0, 8, 1, 512, 512) < 0) {
        close(maitre);
        return false;
    }
    SetComTime(port, 2.0);
    InstallComCallback(port, LWRS_RXFLAG, 0, 10, RappelLigne, nullptr);
    for (int n = 0; n < Nombre; ++n) {
        gLigneVue = 0;
        std::atomic<double> t0{0};
        std::thread ecrit([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(3 + n % 17));
            t0 = Timer();
            const char ligne[] = "#T 0001 12:34:56.78901\r\n";
            ssize_t w = write(maitre, ligne, sizeof ligne - 1);
            (void)w;
        });
        int p, c;
        double limite = Timer() + 2.0;
        while (Timer() < limite && (gLigneVue == 0 || gLigneVue < t0))
            GetUserEvent(0, &p, &c);
        ecrit.join();
        L->Ajouter((gLigneVue - t0) * 1000.0);
    }
    CloseCom(port);
    PlatPortsDefinirExtra(nullptr, 0);
    close(maitre);
    return true;
}

// The loop a main window or a modal dialog runs, GetUserEvent(0) turn after turn, side by
// side: idle_cpu_share (share of one core over 2 s of nothing happening; goal at most
// 0.01), serial_mean_ms / serial_max_ms (a line to its callback; goal: mean within 20 ms)
// and click_mean_ms / click_max_ms (a click to its commit; goal: mean within 20 ms).
void BM_PollingLoop(benchmark::State& st) {
    for (auto _ : st) {
        double part = 0, tours = 0;
        Repos(2.0, &part, &tours);
        Latences serie, clic;
        if (!Lignes(50, &serie)) {
            st.SkipWithError("no pseudo-terminal to open as a port");
            return;
        }
        Clics(50, &clic);
        st.counters["idle_cpu_share"] = part;
        st.counters["idle_turns_per_s"] = tours;
        st.counters["serial_mean_ms"] = serie.Moyenne();
        st.counters["serial_max_ms"] = serie.Max;
        st.counters["click_mean_ms"] = clic.Moyenne();
        st.counters["click_max_ms"] = clic.Max;
    }
}
BENCHMARK(BM_PollingLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    PlatInitialiser(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
