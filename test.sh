#!/usr/bin/env bash
# Builds Kalvora (installing what the build needs) and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j"${KV_JOBS:-$(nproc)}" "$@"
