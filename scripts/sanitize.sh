#!/usr/bin/env bash
# The whole test suite built with AddressSanitizer and UndefinedBehavior-
# Sanitizer (clang) in build-san/, together with the fuzz targets (which
# need the same instrumented libraries), then run headless. Any sanitizer
# report, leak included, fails the test that shows it. Arguments go to ctest.
# KV_JOBS sets the number of parallel jobs (default: all cores); three tests
# run per job, as in ./test.sh (KV_TEST_JOBS sets another number).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-san.sh
. scripts/san-env.sh
cd build-san
ctest --output-on-failure -j"${KV_TEST_JOBS:-$((3 * ${KV_JOBS:-$(nproc)}))}" "$@"
