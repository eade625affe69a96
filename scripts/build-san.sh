#!/usr/bin/env bash
# Configures and builds build-san/: the libraries, tools and tests with
# AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets.
# The five programs and the benchmark are left out. Arguments name the
# targets to build instead of everything (kv_fuzz_list_filter ...).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh sanitize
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
cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "${werror[@]}" "${debug[@]}" "${unity[@]}" "${shards[@]}" \
      -DCMAKE_CXX_COMPILER=clang++ \
      -DKV_SANITIZE=ON -DKV_FUZZ=ON -DKV_PROGRAMS=OFF >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build-san -j"${KV_JOBS:-$(nproc)}" "${targets[@]}"
