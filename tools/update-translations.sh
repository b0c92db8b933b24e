#!/usr/bin/env bash
# Regenerates resources/Lumora_ja_JP.ts: lupdate over the code and forms (translations
# kept, obsolete texts dropped), then the Japanese of resources/ja/<Context>.tsv filled in.
# Run it after adding or changing user-interface texts, before committing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
find_tool() {
  local name="$1" dir
  for dir in "${QT_HOST_BINS:-}" /usr/lib/qt6/bin "$(qtpaths6 --query QT_HOST_BINS 2>/dev/null || true)"; do
    if [ -n "$dir" ] && [ -x "$dir/$name" ]; then echo "$dir/$name"; return 0; fi
  done
  command -v "${name}6" 2>/dev/null || { echo "update-translations: cannot find Qt 6 $name (qt6-l10n-tools)" >&2; return 1; }
}
lupdate="$(find_tool lupdate)"
lconvert="$(find_tool lconvert)"
exec python3 "$root/tools/translations.py" update --lupdate "$lupdate" --lconvert "$lconvert" "$@"
