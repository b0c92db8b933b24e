#!/usr/bin/env bash
# Builds Lumora with AddressSanitizer and UndefinedBehaviorSanitizer and runs the whole
# test suite in a private network namespace. Extra arguments go to ctest (e.g. -R Cfg).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
build="${LUMORA_TEST_BUILD:-$root/build-asan}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORA_SANITIZE=ON -DLUMORA_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
cd "$build"
exec "$root/tools/netns.sh" ctest --output-on-failure -j "$(nproc)" "$@"
