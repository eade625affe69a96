#!/usr/bin/env bash
# Builds Kalvora (installing what the build needs) and starts the main program.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/build.sh
exec build/bin/Kalvora "$@"
