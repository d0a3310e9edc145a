#!/usr/bin/env bash
# Installs what is needed, builds, and starts the program.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build="${QV860_BUILD_DIR:-$root/build}"
if [ -x "$build/bin/qv860" ]; then
  cd "$build/bin"
  exec ./qv860 "$@"
fi
# The main window is not built yet: start the chronometer simulator, the part
# of the system that runs on its own today.
echo "The main window is not built yet; starting the chronometer simulator (Ctrl-C ends it)."
exec "$build/bin/qv860-sim" "$@"
