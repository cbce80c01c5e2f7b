#!/usr/bin/env bash
# The Debian package as an integrator meets it on a clean machine: Debian's own check (lintian) finds no
# error and no warning; installed with dpkg, the guide's C host compiles with the line pkg-config gives and
# runs against the installed module; the installed programs answer --help and --version and their manual
# pages list every option; Kelmar registers a host directory through the installed link; one accepted call
# goes through calchost; the installed documents link to nothing missing; purged, nothing of the package is
# left.
#
#   tests/package/check_package.sh <package.deb> <build directory>
#
# The build directory lends the preloaded stand-in for the user who accepts the module's window
# (tests/e2e/libaccepting_user.so), for the C host, which has no way to drive the window itself.
set -euo pipefail
DEB=$(readlink -f "${1:?package .deb}")
BUILD=$(readlink -f "${2:?build directory}")
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
WORK=$(mktemp -d)
fail() { echo "FAIL: $*" >&2; exit 1; }
purge() { $sudo dpkg --purge vorlux >/dev/null 2>&1 || true; }
trap 'purge; rm -rf "$WORK"' EXIT

dpkg-deb --info "$DEB"
depends=$(dpkg-deb --field "$DEB" Depends)
for needed in libqt6widgets6 zlib1g fonts-wine; do
    grep -q "$needed" <<<"$depends" || fail "package does not depend on $needed"
done
# Every file and link of the package, without the leading "." (directories end in "/").
dpkg-deb --contents "$DEB" | awk '{ sub(/^\./, "", $6); print $6 }' >"$WORK/contents"
grep -qx "/usr/lib/vorlux/Vorlux.so" "$WORK/contents" || fail "no Vorlux.so in the package"

echo "== lintian"
lintian --tag-display-limit 0 "$DEB" 2>&1 | grep -v 'running with root privileges' | tee "$WORK/lintian" || true
! grep -q '^[EW]:' "$WORK/lintian" || fail "lintian reports errors or warnings"

echo "== install"
$sudo dpkg -i "$DEB"
symbols=$(nm -D --defined-only /usr/lib/vorlux/Vorlux.so | awk '{print $NF}')
[ "$symbols" = CalcModuleRun ] || fail "Vorlux.so exports more than CalcModuleRun: $symbols"

echo "== the guide's C host, compiled against the installed package"
cp /usr/share/doc/vorlux/examples/minimal_host.c /usr/share/doc/vorlux/examples/Makefile "$WORK/"
(cd "$WORK" && cc minimal_host.c $(pkg-config --cflags --libs vorlux)) || fail "minimal_host.c does not compile"
make -s -C "$WORK" minimal_host || fail "the examples' Makefile does not build minimal_host"
module=$(pkg-config --variable=module vorlux)
[ "$module" = /usr/lib/vorlux/Vorlux.so ] || fail "vorlux.pc names $module as the module"
out=$(cd "$WORK" && LD_PRELOAD="$BUILD/tests/e2e/libaccepting_user.so" QT_QPA_PLATFORM=offscreen \
      timeout 120 ./a.out "$module") || fail "the C host failed: $out"
echo "$out"
grep -q "accepted: ACTION = WRITE" <<<"$out" || fail "the C host's call was not accepted"

echo "== the installed programs"
for p in Kelmar calchost orderview; do
    help=$("$p" --help) || fail "$p --help"
    "$p" --version | grep -qx "$p (Vorlux) $(dpkg-deb --field "$DEB" Version)" || fail "$p --version"
    page=$(zcat "/usr/share/man/man1/$p.1.gz") || fail "no manual page $p(1)"
    # help2man writes each "-" of an option as "\-".
    for option in $(grep -oE '^ +--[a-z][a-z-]*' <<<"$help"); do
        grep -qF -- "${option//-/\\-}" <<<"$page" || fail "$p(1) does not list $option"
    done
done
for args in "" "install"; do
    if Kelmar $args 2>"$WORK/usage"; then fail "Kelmar $args succeeded"; fi
    grep -q "^Usage: Kelmar INSTALL" "$WORK/usage" || fail "Kelmar $args gave no usage on standard error"
done

echo "== registration through the installed link, and one accepted call"
mkdir "$WORK/host"
(cd "$WORK/host" && Kelmar INSTALL)
tr -d '\r' <"$WORK/host/VorluxUSERCALC.INI" | grep -qx "DLL=/usr/lib/vorlux/Vorlux.so" ||
    fail "VorluxUSERCALC.INI does not name the installed module"
for ini in USERCALCMODULE.INI VorluxUSERCALC.INI; do
    [ ! -e "/usr/lib/vorlux/$ini" ] || fail "Kelmar wrote $ini into /usr/lib/vorlux"
done
reply=$(QT_QPA_PLATFORM=offscreen calchost --registry "$WORK/host" --accept \
        /usr/share/doc/vorlux/examples/sample_order.txt)
grep -q 'ACTION = "WRITE"' <<<"$reply" || fail "no ACTION=WRITE after accepting through calchost"
# Run by its own path, Kelmar registers the package's directory: purging must take that too.
$sudo /usr/lib/vorlux/Kelmar INSTALL

echo "== the installed documents"
while IFS= read -r doc; do
    for target in $(grep -oE '\]\([^)#]+' "$doc" | sed 's/^](//' | grep -vE '^[a-z]+:'); do
        [ -e "$(dirname "$doc")/$target" ] || fail "${doc#/usr/share/doc/vorlux/} links to missing $target"
    done
done < <(find /usr/share/doc/vorlux -name '*.md')

echo "== purge"
$sudo dpkg --purge vorlux >/dev/null
[ ! -e /usr/lib/vorlux ] || fail "/usr/lib/vorlux is left: $(ls -A /usr/lib/vorlux)"
while IFS= read -r path; do
    case "$path" in */) continue ;; esac
    [ ! -e "$path" ] && [ ! -L "$path" ] || fail "$path is left after purging"
done <"$WORK/contents"
status=$(dpkg-query -W -f='${db:Status-Status}' vorlux 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = not-installed ] || fail "dpkg still holds the package ($status)"
echo "package linted, installed, compiled against, called and purged: ok"
