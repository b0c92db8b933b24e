#!/usr/bin/env bash
# Builds the scan tests with ThreadSanitizer (build-tsan beside the sources, or
# LUMORA_TSAN_BUILD) and runs them; any report fails the run. Qt as shipped is not built
# with the sanitizer: its mutexes wait on futexes the sanitizer cannot see, so the
# accesses Qt's own code makes through the sanitizer's interceptors (memmove, delete)
# are left out (ignore_noninstrumented_modules); everything the project's code reads
# and writes is checked. Extra arguments go to ctest (e.g. -R BodyScan2D).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${LUMORA_TSAN_BUILD:-$root/build-tsan}"
tests=(mainwindow_tst_BodyScan2D mainwindow_tst_BodyElemScan mainwindow_tst_BodyEdgeScan
       mainwindow_tst_BodyScanLcf mainwindow_tst_BatchCalibScan mainwindow_tst_BodyAutoSave
       mainwindow_tst_BodyScanInputs)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" -DLUMORA_TSAN=ON -DLUMORA_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${tests[@]}"
cd "$build"
regex="$(IFS='|'; echo "${tests[*]}")"
TSAN_OPTIONS="halt_on_error=1 exitcode=66 ignore_noninstrumented_modules=1 suppressions=$root/tools/tsan.supp ${TSAN_OPTIONS:-}" \
    exec "$root/tools/netns.sh" ctest --output-on-failure -R "^($regex)\$" "$@"
