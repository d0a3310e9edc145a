#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each one for a
# bounded time (FUZZ_SECONDS, default 60) from its seed corpus. The corpus grown by a
# run stays in build-fuzz/corpus/; crashes are written to build-fuzz/crashes/.
# Usage: bash scripts/fuzz.sh [target...]   (default: every fuzz_* target)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
if ! command -v clang++ >/dev/null || ! dpkg-query -W libclang-rt-14-dev >/dev/null 2>&1; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get install -y -q --no-install-recommends clang libclang-rt-14-dev
fi
build="${QV860_FUZZ_DIR:-$root/build-fuzz}"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQV860_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(cd "$root/fuzz" && grep -ho 'qv860_add_fuzz(fuzz_[a-z_]*' CMakeLists.txt | sed 's/qv860_add_fuzz(//')
fi
cmake --build "$build" --parallel "${QV860_JOBS:-$(nproc)}" --target "${targets[@]}"
mkdir -p "$build/crashes"
status=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  [ -d "$root/fuzz/corpus/$t" ] && cp -n "$root/fuzz/corpus/$t"/* "$corpus"/ 2>/dev/null || true
  log="$build/$t.log"
  if (cd "$build/bin" && "./$t" -max_total_time="${FUZZ_SECONDS:-60}" -rss_limit_mb=4096 \
        -artifact_prefix="$build/crashes/$t-" "$corpus" >"$log" 2>&1); then
    echo "$t: $(grep -E '^Done [0-9]+ runs' "$log" | tail -1), corpus $(ls "$corpus" | wc -l) inputs, no failure"
  else
    echo "$t: FAILED, see $log and $build/crashes/"
    status=1
  fi
done
exit $status
