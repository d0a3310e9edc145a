// Cost of a whole-file write (temporary file, flush to the disk, rename) for the largest
// files the program writes: a full time file, the one the background task writes at
// most once a second while times arrive, and a race file of 9,999 records.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "PlatUtil.h"

namespace {

// A folder of its own, removed with its file at the end.
struct Temporaire {
    std::string Chemin;
    Temporaire() {
        char Modele[] = "/tmp/qv860-bench-ecritures-XXXXXX";
        Chemin = ::mkdtemp(Modele) ? Modele : "";
    }
    ~Temporaire() {
        if (Chemin.empty()) return;
        ::unlink((Chemin + "/fichier").c_str());
        ::rmdir(Chemin.c_str());
    }
};

std::string Dossier() {
    static Temporaire t;
    return t.Chemin;
}

void BM_EcrireFichier(benchmark::State& state) {
    const std::string Octets(static_cast<std::size_t>(state.range(0)), 'b');
    const std::string Chemin = Dossier() + "/fichier";
    for (auto _ : state)
        if (PlatEcrireFichier(Chemin.c_str(), Octets.data(), Octets.size()) != 0)
            state.SkipWithError("the file could not be written");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
// 4 + 40 x 9,999 bytes: a full time file; 8 + 156 x 9,999 + 1,760,000: a full race file.
BENCHMARK(BM_EcrireFichier)
    ->Arg(4 + 40 * 9999)
    ->Arg(8 + 156 * 9999 + 1760000)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
