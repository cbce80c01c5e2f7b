#!/usr/bin/env bash
# Installs the build into a fresh prefix and uses it as an integrator would: Kelmar INSTALL through the
# installed link in a host directory of its own, then the installed calchost loads the registered module
# and an accepted call brings the order back with the reply row.
set -euo pipefail
BUILD=${1:?build directory}
SOURCE=${2:?source directory}
PREFIX=$(mktemp -d)
HOST=$(mktemp -d)
trap 'rm -rf "$PREFIX" "$HOST"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null
HOME_DIR="$PREFIX/lib/vorlux"
for f in "$HOME_DIR/Vorlux.so" "$HOME_DIR/Kelmar" "$HOME_DIR/calchost" "$HOME_DIR/orderview" \
         "$PREFIX/share/man/man1/calchost.1.gz" "$PREFIX/share/man/man1/Kelmar.1.gz" \
         "$PREFIX/share/man/man1/orderview.1.gz" "$PREFIX/share/doc/vorlux/README.md" \
         "$PREFIX/share/doc/vorlux/examples/sample_order.txt" "$PREFIX/include/vorlux/vorlux.h" \
         "$PREFIX/share/pkgconfig/vorlux.pc"; do
    [ -e "$f" ] || fail "not installed: ${f#$PREFIX/}"
done
for p in Kelmar calchost orderview; do
    [ "$(readlink -f "$PREFIX/bin/$p")" = "$(readlink -f "$HOME_DIR/$p")" ] || fail "bin/$p does not lead to the program"
done
# vorlux.pc names the prefix it was installed to.
[ "$(PKG_CONFIG_PATH="$PREFIX/share/pkgconfig" pkg-config --variable=module vorlux)" = "$HOME_DIR/Vorlux.so" ] ||
    fail "vorlux.pc does not name the installed module"

# Through the link, Kelmar registers the directory it is run in and names the module the link leads to.
(cd "$HOST" && "$PREFIX/bin/Kelmar" INSTALL)
grep -q "^DLL=$HOME_DIR/Vorlux.so" <(tr -d '\r' <"$HOST/VorluxUSERCALC.INI") ||
    fail "VorluxUSERCALC.INI does not name the installed module"
[ ! -e "$HOME_DIR/VorluxUSERCALC.INI" ] || fail "Kelmar wrote into the installed module's directory"

out=$(QT_QPA_PLATFORM=offscreen "$PREFIX/bin/calchost" --registry "$HOST" --accept \
      "$PREFIX/share/doc/vorlux/examples/sample_order.txt")
grep -q 'ACTION = "WRITE"' <<<"$out" || { echo "$out" >&2; fail "no ACTION=WRITE after accepting"; }
"$PREFIX/bin/calchost" --help | grep -q "usage: calchost" || fail "calchost --help"
echo "installed into a fresh prefix, registered and called: ok"
