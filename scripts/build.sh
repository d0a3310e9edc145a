#!/usr/bin/env bash
# Configures and builds into build/ (or $QV860_BUILD_DIR): everything, or only the target
# named by $QV860_TARGET (scripts/run.sh builds the target "program").
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QV860_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${QV860_BUILD_TYPE:-RelWithDebInfo}" "$@"
cible=()
if [ -n "${QV860_TARGET:-}" ]; then cible=(--target "$QV860_TARGET"); fi
cmake --build "$build" --parallel "${QV860_JOBS:-$(nproc)}" "${cible[@]}"
