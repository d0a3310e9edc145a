#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite headless (one CTest
# entry per test program; the benchmarks are left out: scripts/bench.sh runs them).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build="${QV860_BUILD_DIR:-$root/build}"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300 --label-exclude benchmark
