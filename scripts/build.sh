#!/usr/bin/env bash
# Configures and builds Kalvora into build/ (all five programs, the tests and
# the benchmark). KV_JOBS sets the number of parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${KV_JOBS:-$(nproc)}"
