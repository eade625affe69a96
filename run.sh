#!/usr/bin/env bash
# Builds the five programs, their delivered files and the SQL extension
# kalvorasql.so (installing only what the programs need; the tests and their
# tools come with ./test.sh) and starts the main program.
set -euo pipefail
cd "$(dirname "$0")"
KV_PROGRAMS_ONLY=1 bash scripts/build.sh kv_programs kalvorasql
exec build/bin/Kalvora "$@"
