#!/usr/bin/env bash
# Installs what is needed and runs every check CI keeps, stage after stage, printing the
# time of each:
#   format     clang-format 14 over every C++ source of the repository (no change allowed)
#   build      gcc into build/ (or $QV860_BUILD_DIR), warnings are errors
#   odr        the program and every object of its libraries built without the optimiser
#              and linked with gcc's link-time optimiser into build-odr/ (or
#              $QV860_ODR_DIR): two different types of one name fail the link (-Werror=odr)
#   suite      the whole test suite headless (offscreen), one CTest entry per test program
#              (several for a long one, each a share of its cases)
#   gui        the GUI test programs (CTest label "gui") again on a real X server: one Xvfb
#              on a free display, platform xcb; where no X server starts they have run
#              offscreen only, and the stage says so
#   asan       clang with AddressSanitizer and UBSan into build-asan/ (stops at the first
#              error; known leaks in tests/lsan.supp), and the whole suite there
#   fuzz       every fuzz target for FUZZ_SECONDS (default 20) from its corpus, built in
#              the same folder; any crash file fails
# QV860_QUICK=1 leaves out the asan and fuzz stages for a quick local run; CI runs them all.
# QV860_WERROR=OFF lets warnings through. The benchmarks are left out (scripts/bench.sh).
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
quick="${QV860_QUICK:-0}"
build="${QV860_BUILD_DIR:-$root/build}"
asan="${QV860_ASAN_DIR:-$root/build-asan}"
odr="${QV860_ODR_DIR:-$root/build-odr}"
jobs="${QV860_JOBS:-$(nproc)}"
werror="${QV860_WERROR:-ON}"

extra=(clang-format-14 xvfb xauth)
[ "$quick" = 1 ] || extra+=(clang libclang-rt-14-dev)
"$root/scripts/install-deps.sh" "${extra[@]}" || exit 1

status=0
summary=()
# stage NAME COMMAND...: runs one stage, prints its time, remembers a failure.
stage() {
  local name="$1" start result
  shift
  start=$(date +%s)
  echo "==== stage $name"
  if "$@"; then result=passed; else result=FAILED; status=1; fi
  local secs=$(($(date +%s) - start))
  echo "==== stage $name: $result in ${secs}s"
  summary+=("$(printf '%-11s %-7s %5ds' "$name" "$result" "$secs")")
}

format_check() {
  local files
  if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
    mapfile -t files < <(cd "$root" && git ls-files '*.cpp' '*.h')
  else
    mapfile -t files < <(cd "$root" && find . -path './build*' -prune -o \
      \( -name '*.cpp' -o -name '*.h' \) -print)
  fi
  echo "${#files[@]} files"
  (cd "$root" && clang-format-14 --dry-run -Werror "${files[@]}")
}

build_gcc() {
  QV860_JOBS="$jobs" "$root/scripts/build.sh" -DQV860_WERROR="$werror"
}

# The libraries and the program only; the test programs are left out, each of them would be
# linked through the optimiser once more.
build_odr() {
  cmake -S "$root" -B "$odr" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV860_ODR=ON \
    -DBUILD_TESTING=OFF -DQV860_WERROR="$werror" &&
    cmake --build "$odr" --parallel "$jobs" --target qv860 odr_bibliotheques
}

suite() { # suite BUILD_DIR [ctest options...]
  local dir="$1"
  shift
  (cd "$dir" && ctest --output-on-failure --parallel "$(nproc)" --timeout "${timeout:-300}" \
    --label-exclude benchmark "$@")
}

xvfb_pid=""
stop_x() { [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true; }
trap stop_x EXIT

# Starts one Xvfb on a display it picks free itself; sets DISPLAY_X, false when none starts.
start_x() {
  command -v Xvfb >/dev/null || return 1
  local fd="$build/xvfb.display"
  rm -f "$fd"
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$fd" >"$build/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$fd" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { xvfb_pid=""; return 1; }
    sleep 0.1
  done
  [ -s "$fd" ] || return 1
  DISPLAY_X=":$(head -n1 "$fd")"
}

gui() {
  if ! start_x; then
    echo "no X server could start here (see $build/xvfb.log): the GUI test programs ran" \
      "offscreen only, in the suite stage"
    return 0
  fi
  echo "Xvfb on display $DISPLAY_X; GUI test programs with the xcb platform, one at a time"
  (cd "$build" && DISPLAY="$DISPLAY_X" QT_QPA_PLATFORM=xcb \
    QV860_SCREENSHOTS="$build/screenshots-xcb" \
    ctest --output-on-failure --timeout 600 --label-regex '^gui$' --label-exclude benchmark)
  local rc=$?
  stop_x
  xvfb_pid=""
  return $rc
}

build_asan() {
  CC=clang CXX=clang++ cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQV860_SANITIZE=ON -DQV860_FUZZ=ON -DBUILD_TESTING=ON -DQV860_WERROR="$werror" &&
    cmake --build "$asan" --parallel "$jobs"
}

suite_asan() {
  ASAN_OPTIONS="halt_on_error=1:detect_leaks=1" \
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
    LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
    timeout=900 suite "$asan"
}

fuzz() {
  QV860_FUZZ_DIR="$asan" QV860_JOBS="$jobs" FUZZ_SECONDS="${FUZZ_SECONDS:-20}" \
    bash "$root/scripts/fuzz.sh"
}

export QT_QPA_PLATFORM=offscreen
stage format format_check
stage build build_gcc
stage odr build_odr
stage suite suite "$build"
stage gui gui
if [ "$quick" = 1 ]; then
  echo "QV860_QUICK=1: the asan and fuzz stages are left out"
else
  stage asan build_asan
  stage asan-suite suite_asan
  stage fuzz fuzz
fi

echo "==== stages"
printf '%s\n' "${summary[@]}"
if [ $status -eq 0 ]; then echo "all stages passed"; else echo "some stage FAILED"; fi
exit $status
