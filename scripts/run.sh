#!/usr/bin/env bash
# Installs what is needed, builds what the program needs (the program, the simulator,
# panels, texts, sounds and manuals; not the tests) and starts the program.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
QV860_TARGET=program "$root/scripts/build.sh"
build="${QV860_BUILD_DIR:-$root/build}"
cd "$build/bin"
exec ./qv860 "$@"
