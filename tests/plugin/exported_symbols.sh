#!/usr/bin/env bash
# Vorlux.so shows a host its one entry point and nothing else: no symbol of the code linked into it.
set -euo pipefail
symbols=$(nm -D --defined-only "${1:?Vorlux.so}" | awk '{print $NF}')
if [ "$symbols" != CalcModuleRun ]; then
    echo "Vorlux.so exports more than CalcModuleRun:" >&2
    echo "$symbols" >&2
    exit 1
fi
