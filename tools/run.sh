#!/usr/bin/env bash
# Builds the optimised program and starts it in a private network namespace; the
# arguments go to the program (e.g. tools/run.sh -e -c my.cfg).
set -euo pipefail
# Qt aborts with a core dump when it finds no display: say what is needed instead.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "tools/run.sh: Lumora needs a display (DISPLAY or WAYLAND_DISPLAY); without one run it under Xvfb: Xvfb :99 -screen 0 1600x1000x24 & DISPLAY=:99 tools/run.sh" >&2
  exit 1
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
build="${LUMORA_RUN_BUILD:-$root/build}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLUMORA_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target lumora
exec "$root/tools/netns.sh" "$build/lumora" "$@"
