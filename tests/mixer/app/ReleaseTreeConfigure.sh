#!/usr/bin/env bash
# Configures a fresh Release tree exactly as scripts/setup and scripts/run do
# (lmx_configure_release) in the folder given, and fails with cmake's output
# when that configuration fails.
set -euo pipefail
dir="$1"
rm -rf "$dir"
export LMX_RELEASE_DIR="$dir"
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib.sh"
if ! lmx_configure_release >"$dir.log" 2>&1; then
    cat "$dir.log"
    exit 1
fi
test -f "$dir/build.ninja"
rm -rf "$dir"
