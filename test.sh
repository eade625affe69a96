#!/usr/bin/env bash
# Builds Kalvora with its tests (installing what the build and the tests need:
# GoogleTest, the FTP server, Java with the HTML checker, Xvfb) and runs every
# test headless.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j"${KV_JOBS:-$(nproc)}" "$@"
