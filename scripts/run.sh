#!/usr/bin/env bash
# Installs what is needed, builds, and starts the program.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build="${QV860_BUILD_DIR:-$root/build}"
cd "$build/bin"
exec ./qv860 "$@"
