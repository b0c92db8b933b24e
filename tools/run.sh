#!/usr/bin/env bash
# Builds the optimised program and starts it in a private network namespace; the
# arguments go to the program (e.g. tools/run.sh -e -c my.cfg).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
build="${LUMORA_RUN_BUILD:-$root/build}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLUMORA_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target lumora
exec "$root/tools/netns.sh" "$build/lumora" "$@"
