#!/usr/bin/env bash
# Builds Kalvora with its tests (installing what the build and the tests need:
# GoogleTest, the FTP server, Java with the HTML checker, Xvfb) and runs every
# test headless. Each test is a process of its own that spends most of its
# time waiting (starting, opening databases, other processes, files), so three
# run per core (per KV_JOBS); KV_TEST_JOBS sets another number.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j"${KV_TEST_JOBS:-$((3 * ${KV_JOBS:-$(nproc)}))}" "$@"
