#!/usr/bin/env bash
# Runs the fuzz targets (fuzz/*.cpp) built in build-san/ by scripts/build-san.sh.
#
#   scripts/fuzz.sh [target...]        every target, or those named (merge_data ...)
#
# KV_FUZZ_SECONDS   time per target (default 30)
# KV_FUZZ_SEED      libFuzzer's seed (default 1, so that a run repeats; 0 draws one)
# KV_FUZZ_NO_BUILD  set: use build-san/ as it is
# KV_FUZZ_JOBS      targets run at the same time (default: KV_JOBS, else the
#                   number of cores)
#
# Each target starts from its seeds in fuzz/corpus/<target>/ and the inputs
# earlier runs found (build-san/fuzz-run/<target>/corpus/); a crash, a leak, a
# sanitizer report, a failed property or a timeout is saved under
# build-san/fuzz-run/<target>/ and fails the script after all targets ran.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${KV_FUZZ_SECONDS:-30}
seed=${KV_FUZZ_SEED:-1}
jobs=${KV_FUZZ_JOBS:-${KV_JOBS:-$(nproc)}}
[ -n "${KV_FUZZ_NO_BUILD:-}" ] || bash scripts/build-san.sh
. scripts/san-env.sh

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

# One target: its log and exit code go to build-san/fuzz-run/<target>/.
fuzz_one() {
  local t=$1 bin=build-san/bin/kv_fuzz_$1 run=build-san/fuzz-run/$1 rc=0
  mkdir -p "$run/corpus"
  rm -f "$run/rc"
  local args=(-seed="$seed" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048
              -print_final_stats=1 -artifact_prefix="$run/")
  [ -f "fuzz/dict/$t.dict" ] && args+=(-dict="fuzz/dict/$t.dict")
  "$bin" "${args[@]}" "$run/corpus" "fuzz/corpus/$t" >"$run/log" 2>&1 || rc=$?
  echo "$rc" >"$run/rc"
}

for t in "${targets[@]}"; do
  [ -x "build-san/bin/kv_fuzz_$t" ] || { echo "fuzz: no target $t" >&2; exit 2; }
done

# The targets run side by side, as many at a time as there are cores.
start=$SECONDS
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  fuzz_one "$t" &
done
wait

failed=()
for t in "${targets[@]}"; do
  run=build-san/fuzz-run/$t
  rc=$(cat "$run/rc" 2>/dev/null || echo "?")
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/log" | tail -1)
  if [ "$rc" = 0 ]; then
    echo "fuzz $t: ${execs:-?} executions in ${secs} s, nothing found"
  else
    echo "fuzz $t: FAILED (exit $rc) after ${execs:-?} executions; input and log in $run/"
    grep -E "ERROR|PROPERTY FAILED|SUMMARY|runtime error|Test unit written" "$run/log" | head -20 || true
    failed+=("$t")
  fi
done
echo "fuzz: ${#targets[@]} targets, $jobs at a time, in $((SECONDS - start)) s"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
