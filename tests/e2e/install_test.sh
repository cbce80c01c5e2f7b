#!/usr/bin/env bash
# Installs the build into a fresh prefix and uses it as an integrator would: Kelmar INSTALL in the
# installed module directory, then the installed calchost loads the registered module and an accepted
# call brings the order back with the reply row.
set -euo pipefail
BUILD=${1:?build directory}
SOURCE=${2:?source directory}
PREFIX=$(mktemp -d)
trap 'rm -rf "$PREFIX"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null
HOME_DIR="$PREFIX/lib/vorlux"
for f in "$HOME_DIR/Vorlux.so" "$HOME_DIR/Kelmar" "$HOME_DIR/calchost" "$HOME_DIR/orderview" \
         "$PREFIX/share/man/man1/calchost.1" "$PREFIX/share/man/man1/Kelmar.1" \
         "$PREFIX/share/man/man1/orderview.1" "$PREFIX/share/doc/vorlux/README.md" \
         "$PREFIX/share/doc/vorlux/examples/sample_order.txt"; do
    [ -e "$f" ] || fail "not installed: ${f#$PREFIX/}"
done
for p in Kelmar calchost orderview; do
    [ "$(readlink -f "$PREFIX/bin/$p")" = "$(readlink -f "$HOME_DIR/$p")" ] || fail "bin/$p does not lead to the program"
done

"$PREFIX/bin/Kelmar" INSTALL
grep -q "^DLL=$HOME_DIR/Vorlux.so" <(tr -d '\r' <"$HOME_DIR/VorluxUSERCALC.INI") ||
    fail "VorluxUSERCALC.INI does not name the installed module"

out=$(QT_QPA_PLATFORM=offscreen "$PREFIX/bin/calchost" --registry "$HOME_DIR" --accept \
      "$PREFIX/share/doc/vorlux/examples/sample_order.txt")
grep -q 'ACTION = "WRITE"' <<<"$out" || { echo "$out" >&2; fail "no ACTION=WRITE after accepting"; }
"$PREFIX/bin/calchost" --help | grep -q "usage: calchost" || fail "calchost --help"
echo "installed into a fresh prefix, registered and called: ok"
