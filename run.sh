#!/usr/bin/env bash
# Builds the five programs and their delivered files (installing what the
# build needs; the tests are built by ./test.sh) and starts the main program.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/build.sh kv_programs
exec build/bin/Kalvora "$@"
