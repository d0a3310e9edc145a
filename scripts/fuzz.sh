#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ (or $QV860_FUZZ_DIR) and runs
# each one for a bounded time (FUZZ_SECONDS, default 60) from its seed corpus. The corpus
# grown by a run stays in <build>/corpus/; crashes are written to <build>/crashes/, which
# is emptied first. A target fails when it exits with an error or leaves any crash file
# (a crash in a forked child does not end the run, its file stays).
# Usage: bash scripts/fuzz.sh [target...]   (default: every fuzz_* target)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh" clang libclang-rt-14-dev
build="${QV860_FUZZ_DIR:-$root/build-fuzz}"
# A folder of its own builds the fuzzers only; an existing one (the sanitizer build of
# scripts/test.sh) keeps its tests.
testing=()
[ -f "$build/CMakeCache.txt" ] || testing=(-DBUILD_TESTING=OFF)
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQV860_FUZZ=ON "${testing[@]}" >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(cd "$root/fuzz" && grep -ho 'qv860_add_fuzz(fuzz_[a-z_]*' CMakeLists.txt | sed 's/qv860_add_fuzz(//')
fi
cmake --build "$build" --parallel "${QV860_JOBS:-$(nproc)}" --target "${targets[@]}"
crashes="$build/crashes"
mkdir -p "$crashes"
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
# Each target runs for its time in a process of its own, all at once (one core each, as
# many at a time as the machine has cores); then each one's result is read.
fuzz_one() {
  local t="$1" corpus="$build/corpus/$1" rc=0
  mkdir -p "$corpus"
  [ -d "$root/fuzz/corpus/$t" ] && cp -n "$root/fuzz/corpus/$t"/* "$corpus"/ 2>/dev/null || true
  rm -f "$crashes/$t-"*
  (cd "$build/bin" && "./$t" -max_total_time="${FUZZ_SECONDS:-60}" -rss_limit_mb=4096 \
      -artifact_prefix="$crashes/$t-" "$corpus" >"$build/$t.log" 2>&1) || rc=$?
  echo "$rc" >"$build/$t.rc"
}
at_once="${QV860_FUZZ_JOBS:-$(nproc)}"
running=0
for t in "${targets[@]}"; do
  fuzz_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$at_once" ]; then wait -n || true; running=$((running - 1)); fi
done
wait
status=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  log="$build/$t.log"
  rc=$(cat "$build/$t.rc" 2>/dev/null || echo 1)
  found=$(find "$crashes" -maxdepth 1 -type f -name "$t-*" | wc -l)
  runs="$(grep -E '^Done [0-9]+ runs' "$log" | tail -1 || true)"
  if [ "$rc" -eq 0 ] && [ "$found" -eq 0 ]; then
    echo "$t: ${runs:-ran}, corpus $(ls "$corpus" | wc -l) inputs, no failure"
  else
    echo "$t: FAILED (exit code $rc, $found crash files in $crashes/$t-*), see $log"
    find "$crashes" -maxdepth 1 -type f -name "$t-*" | sort | head -3 | sed 's/^/  /'
    grep -m1 -E '^SUMMARY|ERROR: (Address|Leak|libFuzzer)|runtime error' "$log" | sed 's/^/  /' || true
    status=1
  fi
done
exit $status
