#!/usr/bin/env python3
"""Keeps the Japanese catalogue resources/Lumora_ja_JP.ts in step with the code.

  translations.py update --lupdate PATH [--lconvert PATH]
      runs lupdate over the source folders and forms into the catalogue (existing
      translations kept, no obsolete entries), then fills in every (context, source) pair
      of resources/ja/<Context>.tsv ("source<TAB>japanese", \\n written as two characters).
      Numbers and the texts that a form's line edit or combo box holds as a setting are
      never translated: a translation of one is refused and removed.
  translations.py check --lupdate PATH [--ts FILE]
      runs lupdate into a temporary catalogue and fails, naming them, when the committed
      catalogue lacks any (context, source) pair that lupdate finds.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_DIRS = ["foundation", "spectrum", "imagedata", "mainwindow", "analysis", "calibration",
               "batch", "network", "forms"]
DEFAULT_TS = os.path.join(ROOT, "resources", "Lumora_ja_JP.ts")
TSV_DIR = os.path.join(ROOT, "resources", "ja")
FORMS_DIR = os.path.join(ROOT, "forms")
LANGUAGE = "ja_JP"
NUMBER = re.compile(r"^\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?\s*$")


def run_lupdate(lupdate, ts_file, root=ROOT):
    dirs = [d for d in SOURCE_DIRS if os.path.isdir(os.path.join(root, d))]
    cmd = [lupdate, "-silent", "-no-obsolete", "-locations", "none",
           "-target-language", LANGUAGE] + dirs + ["-ts", ts_file]
    res = subprocess.run(cmd, cwd=root, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True)
    if res.returncode != 0:
        sys.stderr.write(res.stdout)
        raise SystemExit("lupdate failed (exit %d)" % res.returncode)
    # lupdate reports unparsable tr() uses on its output; pass them on.
    for line in res.stdout.splitlines():
        if line.strip():
            print("lupdate: " + line)


def messages(ts_file):
    """(context, source, comment) -> message element, without vanished/obsolete ones."""
    tree = ET.parse(ts_file)
    out = {}
    for ctx in tree.getroot().iter("context"):
        name = ctx.findtext("name", default="")
        for msg in ctx.iter("message"):
            tr = msg.find("translation")
            if tr is not None and tr.get("type") in ("vanished", "obsolete"):
                continue
            key = (name, msg.findtext("source", default=""), msg.findtext("comment", default=""))
            out[key] = msg
    return tree, out


def setting_texts(forms_dir=FORMS_DIR):
    """(context, text) pairs that a form's line edit or combo box holds as its value."""
    found = set()
    if not os.path.isdir(forms_dir):
        return found
    for fn in sorted(os.listdir(forms_dir)):
        if not fn.endswith(".ui"):
            continue
        try:
            root = ET.parse(os.path.join(forms_dir, fn)).getroot()
        except ET.ParseError as e:
            print("warning: %s: %s" % (fn, e))
            continue
        ctx = root.findtext("class", default="")
        for w in root.iter("widget"):
            cls = w.get("class")
            if cls == "QLineEdit":
                for p in w.findall("property"):
                    if p.get("name") == "text":
                        s = p.findtext("string")
                        if s:
                            found.add((ctx, s))
            elif cls == "QComboBox":
                for item in w.findall("item"):
                    for p in item.findall("property"):
                        if p.get("name") == "text":
                            s = p.findtext("string")
                            if s:
                                found.add((ctx, s))
    return found


def read_tsv(path):
    pairs = []
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.rstrip("\r\n")
            if not line.strip():
                continue
            if "\t" not in line:
                print("warning: %s:%d: no tab, line ignored" % (os.path.basename(path), n))
                continue
            src, ja = line.split("\t", 1)
            pairs.append((n, src.replace("\\n", "\n"), ja.replace("\\n", "\n")))
    return pairs


def set_translation(msg, text):
    tr = msg.find("translation")
    if tr is None:
        tr = ET.SubElement(msg, "translation")
    if msg.get("numerus") == "yes":
        for child in list(tr):
            tr.remove(child)
        tr.text = None
        if text:
            ET.SubElement(tr, "numerusform").text = text
    else:
        tr.text = text or None
    if text:
        tr.attrib.pop("type", None)
    else:
        tr.set("type", "unfinished")


def fill(ts_file, tsv_dir=TSV_DIR, forms_dir=FORMS_DIR):
    tree, msgs = messages(ts_file)
    by_pair = {}
    for (ctx, src, _comment), msg in msgs.items():
        by_pair.setdefault((ctx, src), []).append(msg)
    settings = setting_texts(forms_dir)

    def keep_english(ctx, src):
        return NUMBER.match(src) is not None or (ctx, src) in settings

    filled = 0
    if os.path.isdir(tsv_dir):
        for fn in sorted(os.listdir(tsv_dir)):
            if not fn.endswith(".tsv"):
                continue
            ctx = fn[:-4]
            for n, src, ja in read_tsv(os.path.join(tsv_dir, fn)):
                where = "%s:%d" % (fn, n)
                if keep_english(ctx, src):
                    print("warning: %s: %r is a number or a setting text; left untranslated"
                          % (where, src))
                    continue
                targets = by_pair.get((ctx, src))
                if not targets:
                    print("warning: %s: %r is not a text of context %s" % (where, src, ctx))
                    continue
                for msg in targets:
                    set_translation(msg, ja)
                filled += 1
    # Whatever an earlier run or a hand edit did: numbers and settings stay English.
    for (ctx, src, _comment), msg in msgs.items():
        if keep_english(ctx, src):
            set_translation(msg, "")
    root = tree.getroot()
    root.set("language", LANGUAGE)
    ET.indent(tree, space="    ")
    with open(ts_file, "w", encoding="utf-8", newline="\n") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
        f.write(ET.tostring(root, encoding="unicode"))
        f.write("\n")
    return filled


def cmd_update(args):
    run_lupdate(args.lupdate, args.ts)
    n = fill(args.ts)
    if args.lconvert:
        subprocess.run([args.lconvert, "-i", args.ts, "-o", args.ts], check=True)
    _, msgs = messages(args.ts)
    done = sum(1 for m in msgs.values()
               if m.find("translation") is not None and m.find("translation").get("type") is None)
    print("%s: %d texts, %d translated (%d from resources/ja)" % (os.path.relpath(args.ts, ROOT),
                                                                  len(msgs), done, n))
    return 0


def cmd_check(args):
    if not os.path.exists(args.ts):
        print("missing catalogue %s" % args.ts)
        return 1
    with tempfile.TemporaryDirectory() as tmp:
        fresh = os.path.join(tmp, "fresh_ja_JP.ts")
        run_lupdate(args.lupdate, fresh)
        _, found = messages(fresh)
    tree, committed = messages(args.ts)
    ok = True
    if tree.getroot().get("language") != LANGUAGE:
        print("%s: language is %r, not %s" % (args.ts, tree.getroot().get("language"), LANGUAGE))
        ok = False
    missing = sorted(set(found) - set(committed))
    for ctx, src, comment in missing:
        extra = " (comment %r)" % comment if comment else ""
        print("missing from the catalogue: context %s, source %r%s" % (ctx, src, extra))
    if missing:
        print("%d text(s) missing: run tools/update-translations.sh" % len(missing))
        ok = False
    if ok:
        print("catalogue holds all %d texts that lupdate finds" % len(found))
    return 0 if ok else 1


def main():
    ap = argparse.ArgumentParser(description="Japanese catalogue upkeep")
    sub = ap.add_subparsers(dest="cmd", required=True)
    for name in ("update", "check"):
        p = sub.add_parser(name)
        p.add_argument("--lupdate", required=True)
        p.add_argument("--ts", default=DEFAULT_TS)
        if name == "update":
            p.add_argument("--lconvert")
    args = ap.parse_args()
    return cmd_update(args) if args.cmd == "update" else cmd_check(args)


if __name__ == "__main__":
    sys.exit(main())
