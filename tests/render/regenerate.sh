#!/usr/bin/env bash
# Makes the expected pictures of the render tests anew from what the code renders now. Run it on purpose
# after a change of look, then look at every picture before committing it.
#   tests/render/regenerate.sh [BUILD_DIR]    (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
cmake --build "$build" --target render_tests
VORLUX_UPDATE_RENDER=1 QT_QPA_PLATFORM=offscreen "$build/tests/render/render_tests"
rm -f "$here"/data/*.actual.png
echo "expected pictures written to $here/data; look at them before committing"
