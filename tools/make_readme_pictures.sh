#!/usr/bin/env bash
# Makes the README's pictures from real runs, offscreen: the function window on both pages and the
# refusal of an order that is not in net amounts, through the reference host, and the order viewer.
# Run it on purpose after a change the user can see: tools/make_readme_pictures.sh build
set -euo pipefail
BUILD=${1:?build directory}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT="$ROOT/docs/pictures"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export QT_QPA_PLATFORM=offscreen
mkdir -p "$OUT"

# A module directory with the user's footer beside the module, as in a host installation.
cp "$BUILD/Vorlux.so" "$ROOT/examples/Vorlux.RTF" "$WORK/"
ORDER="$ROOT/examples/sample_order.txt"
"$BUILD/calchost" --module "$WORK/Vorlux.so" --cancel --screenshot "$OUT/function-window.png" "$ORDER" >/dev/null
"$BUILD/calchost" --module "$WORK/Vorlux.so" --cancel --settings --screenshot "$OUT/function-window-settings.png" \
    "$ORDER" >/dev/null
sed 's/^"Netto",,"1",/"Netto",,"0",/' "$ORDER" >"$WORK/gross_order.txt"
"$BUILD/calchost" --module "$WORK/Vorlux.so" --cancel --screenshot "$OUT/refusal.png" "$WORK/gross_order.txt" \
    >/dev/null 2>&1
"$BUILD/orderview" --keys 'F3 "fliesen" Enter Alt+Right' --screenshot "$OUT/order-viewer.png" "$ORDER"
ls -l "$OUT"
