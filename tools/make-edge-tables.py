#!/usr/bin/python3
"""Writes resources/Victoreen1.txt and resources/xray-KLIII.txt from the xraylib database.

Run once by a developer (Debian package python3-xraylib); the build only embeds the files.

Victoreen1.txt: a header line, then one line of 21 items per element H..U:
  symbol Z  K(keV) K(A) C1 D1  LI(keV) LI(A) C2 D2  LII(keV) LII(A) C3 D3
  LIII(keV) LIII(A) C4 D4  M1(A) C5 D5
Edge energies come from xraylib; the M1 column is the M1 edge wavelength, given only for
W, Os, Pt, Au, Pb and Bi. xraylib has no Victoreen coefficients, so they are written "="
(no value) except in the reference rows below, which are copied exactly.

xray-KLIII.txt: a "#" header, then one line per element Li..U:
  symbol Z Ka2 Ka1 Kb La2 La1 Lb1 Lb2 K LIII LII LI   (eV, 0 where there is none)
"""
import argparse
import os
import sys

import xraylib as xrl

HC_KEV_A = 12.398424360387684  # keV * angstrom

# Reference rows: every field that is not given here is 0 (or "no value").
# edges: K, LI, LII, LIII in keV; m1: the M1 column; c, d: C1.., D1.. in order.
REFERENCE_ROWS = {
    1: dict(edges=None, c=["0.0127"], d=["0.00000466"]),
    26: dict(edges=["7.11326288", "0.849", "0.722", "0.709"], c=["126", "9.95"], d=["27.2", "0.433"]),
    29: dict(edges=["8.98436029", "1.1", "0.954", "0.935"], c=["176", "15.6"], d=["48.3", "0.779"]),
    53: dict(edges=["33.16858534", "5.188", "4.856", "4.558"],
             c=["1120", "122", "99.6", "43", "12.4"], d=["1100", "27.1", "16.6", "5.19", "0.761"]),
    79: dict(edges=["80.821", "14.353", "13.733", "11.913"], m1="3.75",
             c=["0", "492", "425", "247", "82.3"], d=["0", "240", "194", "83", "16.6"]),
    92: dict(edges=["115.009", "21.762", "20.946", "17.158"],
             c=["0", "0", "0", "0", "0"], d=["0", "0", "0", "0", "0"]),
}
NO_EDGES = {1, 2}                      # hydrogen and helium: no edge energies in the table
M1_ELEMENTS = {74, 76, 78, 79, 82, 83}  # W, Os, Pt, Au, Pb, Bi
SHELLS = [xrl.K_SHELL, xrl.L1_SHELL, xrl.L2_SHELL, xrl.L3_SHELL]

HEADER = ["=", "原子番号", "K吸収端(keV)", "波長(Å)", "C1", "D1",
          "LI", "波長(Å)", "C2", "D2", "LII", "波長(Å)", "C3", "D3",
          "LIII", "波長(Å)", "C4", "D4", "lambda", "M1", "(angstrom)", "C5"]


def edge_kev(z, shell):
    try:
        return xrl.EdgeEnergy(z, shell)
    except ValueError:
        return 0.0


def line_kev(z, line):
    try:
        return xrl.LineEnergy(z, line)
    except ValueError:
        return 0.0


def num(v):
    return "%.10g" % v


def wavelength(energy_text):
    e = float(energy_text) if energy_text != "=" else 0.0
    return "%.6g" % (HC_KEV_A / e) if e > 0 else "="


def victoreen_line(z):
    ref = REFERENCE_ROWS.get(z)
    if ref is not None:
        edges = ref["edges"] or ["="] * 4
        m1 = ref.get("m1", "=")
        c = ref["c"] + ["="] * (5 - len(ref["c"]))
        d = ref["d"] + ["="] * (5 - len(ref["d"]))
    else:
        if z in NO_EDGES:
            edges = ["="] * 4
        else:
            edges = [num(e) if e > 0 else "=" for e in (edge_kev(z, s) for s in SHELLS)]
        m1 = "="
        if z in M1_ELEMENTS:
            e = edge_kev(z, xrl.M1_SHELL)
            m1 = "%.6g" % (HC_KEV_A / e) if e > 0 else "="
        c = ["="] * 5
        d = ["="] * 5
    items = [xrl.AtomicNumberToSymbol(z), str(z)]
    for i in range(4):
        items += [edges[i], wavelength(edges[i]), c[i], d[i]]
    items += [m1, c[4], d[4]]
    assert len(items) == 21
    return items


def format_row(items, widths):
    return "".join(it.ljust(w) + " " for it, w in zip(items, widths))


def write_victoreen(path):
    rows = [victoreen_line(z) for z in range(1, 93)]
    widths = [max(len(r[i]) for r in rows) for i in range(21)] + [0]
    lines = [" ".join(HEADER) + " "]
    lines += [format_row(r, widths) for r in rows]
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


EMISSION = [("Ka2", xrl.KL2_LINE), ("Ka1", xrl.KL3_LINE), ("Kb", xrl.KB1_LINE),
            ("La2", xrl.L3M4_LINE), ("La1", xrl.L3M5_LINE), ("Lb1", xrl.L2M4_LINE),
            ("Lb2", xrl.L3N5_LINE)]
EMISSION_EDGES = [("K", xrl.K_SHELL), ("LIII", xrl.L3_SHELL), ("LII", xrl.L2_SHELL),
                  ("LI", xrl.L1_SHELL)]


def ev(v_kev):
    return "%.10g" % round(v_kev * 1000.0, 1)


def write_emission(path):
    names = [n for n, _ in EMISSION] + [n for n, _ in EMISSION_EDGES]
    lines = ["#" + "Z".rjust(4) + "".join(n.rjust(10) for n in names) + "   (eV)"]
    for z in range(3, 93):
        sym = xrl.AtomicNumberToSymbol(z)
        vals = [ev(line_kev(z, l)) for _, l in EMISSION] + [ev(edge_kev(z, s)) for _, s in EMISSION_EDGES]
        if z == 3:  # lithium as the reference table gives it
            vals = ["54.3"] + ["0"] * 6 + ["55", "0", "0", "0"]
        lines.append(sym.rjust(2) + " " + str(z).rjust(3) + "".join(v.rjust(10) for v in vals))
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n" + "\n" * 8)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(root, "resources"), help="output folder")
    args = ap.parse_args()
    write_victoreen(os.path.join(args.out, "Victoreen1.txt"))
    write_emission(os.path.join(args.out, "xray-KLIII.txt"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
