// Throughput of the message decoder on a mix of what a chronometer sends during
// a race: time lines, results, displays, status, parameter replies and
// acknowledgements. Reports lines per second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "ZtCom.h"
#include "ZtComGere.h"

namespace {

const std::vector<std::string>& Melange() {
    // Twenty lines, built once by the first call before the loop, so building them is never timed.
    static const std::vector<std::string> m = {
        "T* 0012 0034  1 12:34:56.78901 05913",
        "A* 0013 0035  2 12:35:01.00450 05913",
        "-R 0034 0012   00:01:02.34567",
        "RR 000B 0007   12:34:56.78901",
        "&D 1 12:34:56.7",
        "&D 2   00:01:02.34",
        "&S 005",
        "&S 17D05",
        "&E 4A5",
        "&P 038 123",
        "&P 025 4 41 87",
        "&P 004 1 150",
        "&P 127 1030 2045 0000 9999 1005 0100",
        "&P 131 3A Line of text.",
        "!T 14:05:33 10/03/16",
        "AK",
        "AK",
        "TN 0014 0036  3 12:35:02.12345 05913",
        "OP 3 T7",
        "SN 35000 RT715 V600",
    };
    return m;
}

void BM_DecodeurMelange(benchmark::State& state) {
    // Zeroed, then given its defaults; link type 2 and model 860 are set after them so every
    // iteration decodes under the same settings.
    std::memset(&ZtComG, 0, sizeof ZtComG);
    ZtComValDef(&ZtComG);
    ZtComG.TypeCom = 2;
    ZtComG.Modele = 860;
    const std::vector<std::string>& m = Melange();
    std::size_t i = 0;
    for (auto _ : state) {
        // The counter wraps by modulo, so each line is decoded once every twenty iterations.
        const std::string& ligne = m[i++ % m.size()];
        // Clearing first leaves zeros after the copied bytes, so no tail of a longer earlier line
        // reaches the decoder.
        std::memset(ZtComMessageG, 0, sizeof ZtComMessageG);
        std::memcpy(ZtComMessageG, ligne.data(), ligne.size());
        ZtComTraiterMessage();
        // Forces the decoder's writes to the global records to be treated as observable, so the
        // optimiser keeps them.
        benchmark::ClobberMemory();
    }
    // kIsRate divides the iteration count by the elapsed time, giving decoded lines per second.
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeurMelange);

} // namespace

BENCHMARK_MAIN();
