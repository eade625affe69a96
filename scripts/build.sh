#!/usr/bin/env bash
# Configures and builds Kalvora into build/ (all five programs, the tests and
# the benchmark). KV_JOBS sets the number of parallel jobs (default: all cores).
# Arguments name the targets to build instead of everything (./run.sh builds
# kv_programs: the five programs and the files they deliver).
set -euo pipefail
cd "$(dirname "$0")/.."
# KV_PROGRAMS_ONLY=1 (./run.sh): only what the programs need is installed,
# and the tests are left out of the build.
if [ "${KV_PROGRAMS_ONLY:-0}" = 1 ]; then
  bash scripts/deps.sh programs
  testing=OFF
else
  bash scripts/deps.sh
  testing=ON
fi
# ccache, when installed and not turned off (CCACHE_DISABLE, e.g. to build as
# on a machine without it), makes a second build of unchanged sources cheap.
launcher=()
[ -z "${CCACHE_DISABLE:-}" ] && command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# In CI a compiler warning is an error, so no new one lands.
werror=(-DKV_WERROR=OFF)
[ "${CI:-}" = true ] && werror=(-DKV_WERROR=ON)
# KV_DEBUG_INFO (full, lines or none) sets how much debug information the
# objects carry; unset, a new build folder gets full and an existing one keeps
# its setting.
debug=()
[ -n "${KV_DEBUG_INFO:-}" ] && debug=(-DKV_DEBUG_INFO="$KV_DEBUG_INFO")
# KV_UNITY=ON compiles the sources in batches (unity build, see
# CMakeLists.txt), OFF one by one; unset, a new build folder compiles them one
# by one and an existing one keeps its setting.
unity=()
[ -n "${KV_UNITY:-}" ] && unity=(-DKV_UNITY="$KV_UNITY")
# KV_TEST_SHARDS=n runs each test program as n processes that share out its
# tests (see tests/CMakeLists.txt), 0 one process per test; unset, a new build
# folder gets one per test and an existing one keeps its setting.
shards=()
[ -n "${KV_TEST_SHARDS:-}" ] && shards=(-DKV_TEST_SHARDS="$KV_TEST_SHARDS")
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=$testing "${launcher[@]}" "${werror[@]}" "${debug[@]}" "${unity[@]}" "${shards[@]}" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build -j"${KV_JOBS:-$(nproc)}" "${targets[@]}"
