#!/usr/bin/env bash
# Builds the reader fuzzers with clang (libFuzzer, ASan, UBSan) and runs each for a bounded
# time, seeded with the test fixtures: tools/fuzz/run.sh [seconds per reader, default 60].
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
secs="${1:-60}"
build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DLUMORA_FUZZ=ON -DLUMORA_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_tiff fuzz_itex fuzz_ctimage
data="$root/tests/imagedata/data"
for r in tiff itex ctimage; do
  corpus="$build/corpus-$r"
  mkdir -p "$corpus"
  case $r in
    tiff) find "$data" -name '*.tif*' -exec cp {} "$corpus" \; ;;
    itex) find "$data" -name '*.img' -exec cp {} "$corpus" \; ;;
    ctimage) find "$data" -name '*.txt' -exec cp {} "$corpus" \; ;;
  esac
  echo "== fuzz_$r for ${secs}s"
  "$build/tools/fuzz/fuzz_$r" -max_total_time="$secs" -max_len=65536 "$corpus" 2>&1 | grep -E "^#[0-9]+ *DONE|ERROR|SUMMARY|Done [0-9]+ runs" || true
done
