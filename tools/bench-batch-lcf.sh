#!/usr/bin/env bash
# End-to-end timing of the headless batch LCF scan: a 256 x 256 x 100 stack of 16-bit TIFF
# files whose two references change across the image is loaded, fitted with LCF against
# the two references, auto-saved as text, and the program quits. Two programs (for
# example the main branch's and this one's Release builds) run alternately, each also
# with a batch that only loads and quits; the scan's time is the median of the full runs
# less the median of the load-only runs. Both run pinned to the same CPUs (taskset), so
# that the pool sees that many threads.
#
#   tools/bench-batch-lcf.sh OLD/lumora NEW/lumora [rounds=5] [cpus=0-7]
set -euo pipefail
old="$(realpath "$1")"
new="$(realpath "$2")"
rounds="${3:-5}"
cpus="${4:-0-7}"
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
if [ -z "${LUMORA_BENCH_KEEP:-}" ]; then trap 'rm -rf "$work"' EXIT; else echo "work folder: $work"; fi

python3 - "$work" <<'EOF'
import math, struct, sys, os
d = sys.argv[1]
side, n = 256, 100
def shape(e, e0):
    t = min(1.0, max(0.0, (e - (e0 - 4)) / 8))
    return t * t * (3 - 2 * t)
edges = (9000.0, 9003.0)
def tiff(path, pix):
    # Uncompressed 16-bit grey, one strip.
    data = struct.pack('<%dH' % len(pix), *pix)
    entries = [(256, 3, 1, side), (257, 3, 1, side), (258, 3, 1, 16), (259, 3, 1, 1),
               (262, 3, 1, 1), (273, 4, 1, 8), (277, 3, 1, 1), (278, 3, 1, side),
               (279, 4, 1, len(data))]
    ifd = struct.pack('<H', len(entries))
    for tag, typ, cnt, val in entries:
        ifd += struct.pack('<HHI', tag, typ, cnt) + (struct.pack('<HH', val, 0) if typ == 3 else struct.pack('<I', val))
    ifd += struct.pack('<I', 0)
    with open(path, 'wb') as f:
        f.write(b'II*\0' + struct.pack('<I', 8 + len(data)) + data + ifd)
for k in range(n):
    e = 8950.0 + k
    pix = []
    for y in range(side):
        for x in range(side):
            fa = 0.2 + 0.6 * x / (side - 1)
            mu = 0.2 + 0.001 * y + fa * shape(e, edges[0]) + (1 - fa) * shape(e, edges[1])
            pix.append(int(round(30000 * math.exp(-mu))))
    tiff(os.path.join(d, 'f%03d.tif' % k), pix)
for i, e0 in enumerate(edges):
    with open(os.path.join(d, 'ref%d.dat' % i), 'w') as f:
        for k in range(n):
            e = 8950.0 + k
            f.write('%r %r\n' % (e, 0.2 + shape(e, e0)))
EOF

files="$(cd "$work" && ls f*.tif | sed "s|^|$work/|" | tr '\n' ' ')"
head="## Lumora Batch File
eng_by_calc_i1 1
eng_calc_even_in_eng_i1 1
eng_calc_disp_unit_i1 0
eng_calc_base_i1 8950
eng_calc_delta_i1 1
cut_f_i1 0
cut_l_i1 0
load_I1_files NEW $files"
printf '%s\nquit\n' "$head" > "$work/load.bat"
printf '%s\n%s\n' "$head" "set_view_w 0
set_view_h 0
set_analyze_w 0
set_analyze_h 0
select_region 0 0 256 256
analyzer_select_analysis_mode 0
analyzer_set_LCF_std 0 1 0 $work/ref0.dat 0
analyzer_set_LCF_std 1 1 0 $work/ref1.dat 0
analyzer_set_LCF_range 8960 9040
analyzer_2da_auto_save 1
analyzer_2da_save_base_folder OUTDIR
analyzer_2da_save_as_text 1
analyzer_2da_save_as_png 0
analyzer_2da_save_as_tiff 0
analyzer_exec_LCF
quit" > "$work/scan.bat"
printf 'USE_STARS 0\nUSE_TCP 0\nUSE_SERVER 0\n' > "$work/bench.cfg"

run() {  # program batch outdir -> seconds
    local prog="$1" bat="$2" out="$3"
    sed "s|OUTDIR|$out|" "$bat" > "$work/run.bat"
    local t0 t1
    t0=$(date +%s.%N)
    QT_QPA_PLATFORM=offscreen taskset -c "$cpus" "$root/tools/netns.sh" \
        "$prog" -e -c "$work/bench.cfg" -b "$work/run.bat" -x >/dev/null 2>&1
    t1=$(date +%s.%N)
    echo "$t1 - $t0" | bc -l
}
median() { sort -g | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }

: > "$work/old-scan"; : > "$work/new-scan"; : > "$work/old-load"; : > "$work/new-load"
for r in $(seq "$rounds"); do
    run "$old" "$work/scan.bat" "$work/out-old-$r" >> "$work/old-scan"
    run "$new" "$work/scan.bat" "$work/out-new-$r" >> "$work/new-scan"
    run "$old" "$work/load.bat" x >> "$work/old-load"
    run "$new" "$work/load.bat" x >> "$work/new-load"
done
# Both wrote the same maps.
cmp -s <(cd "$work/out-old-1" && find . -type f -exec cat {} + | grep -v '^# Date') \
       <(cd "$work/out-new-1" && find . -type f -exec cat {} + | grep -v '^# Date') \
    && same=yes || same=NO
n_files=$(find "$work/out-new-1" -type f | wc -l)
os=$(median < "$work/old-scan"); ns=$(median < "$work/new-scan")
ol=$(median < "$work/old-load"); nl=$(median < "$work/new-load")
echo "cpus $cpus, rounds $rounds, files saved $n_files, same saved maps: $same"
echo "old: full run $os s, load-only $ol s, scan $(echo "$os - $ol" | bc -l) s"
echo "new: full run $ns s, load-only $nl s, scan $(echo "$ns - $nl" | bc -l) s"
echo "scan speed-up: $(echo "($os - $ol) / ($ns - $nl)" | bc -l)"
echo "full-run speed-up: $(echo "$os / $ns" | bc -l)"
