#!/usr/bin/env bash
# Builds Lumora with AddressSanitizer and UndefinedBehaviorSanitizer and runs the whole
# test suite in a private network namespace. Extra arguments go to ctest (e.g. -R Cfg).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
build="${LUMORA_TEST_BUILD:-$root/build-asan}"
# Line tables only: sanitizer reports keep file and line, and the 100-odd test programs
# stay small on disk.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DLUMORA_SANITIZE=ON -DLUMORA_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
cd "$build"
exec "$root/tools/netns.sh" ctest --output-on-failure -j "$(nproc)" "$@"
