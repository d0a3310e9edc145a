#!/usr/bin/env bash
# Builds and runs the benchmarks one after the other, headless, and prints their tables
# (see "Benchmarks" in the README). Arguments are handed to every benchmark program,
# for example --benchmark_filter=Idle|Latency.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh"
build="${QV860_BUILD_DIR:-$root/build}"
export QT_QPA_PLATFORM=offscreen
export QV860_TEST_DATA="$root/tests/data"
cd "$build/bin"
found=0
for b in ./bench_*; do
  [ -x "$b" ] || continue
  found=1
  echo "== ${b#./}"
  "$b" "$@"
  echo
done
if [ "$found" = 0 ]; then
  echo "No benchmark was built: Google Benchmark (libbenchmark-dev) is missing." >&2
  exit 1
fi
