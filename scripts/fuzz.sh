#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang's libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs each for SECONDS (default 60), printing its run count.
# Exits non-zero when any target finds something: a crash, a sanitizer report, a broken
# invariant, a leak, a hang or a memory blow-up; the input is kept in the build folder.
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]
# ZELK_FUZZ_DIR names the build folder (build-fuzz); ZELK_FUZZ_JOBS runs that many targets at
# once (1); ZELK_FUZZ_RUNS ends each target after that many runs, SECONDS still the limit.
# Each target's corpus grows in the build folder, seeded from fuzz/corpus/<target>/.
set -euo pipefail

# All in one function, so that bash has read the whole script before a long run starts.
main() {
  cd "$(dirname "$0")/.."
  . scripts/deps.sh
  zelk_install_missing $zelk_fuzz_packages

  seconds="${1:-60}"
  [ $# -gt 0 ] && shift
  dir="${ZELK_FUZZ_DIR:-build-fuzz}"
  parallel="${ZELK_FUZZ_JOBS:-1}"

  cmake -S fuzz -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build "$dir" -j "$(zelk_jobs)"

  # No target named: every target built.
  targets=("$@")
  if [ ${#targets[@]} -eq 0 ]; then
    for exe in "$dir"/fuzz_*; do
      [ -x "$exe" ] && targets+=("${exe#"$dir"/fuzz_}")
    done
  fi

  # One target for the given time; its log and its result line stay in the build folder.
  run_target() {
    local name="$1" log="$dir/logs/$1.log" options=()
    mkdir -p "$dir/corpus/$name" "$dir/findings" "$dir/logs"
    [ -f "fuzz/$name.dict" ] && options+=("-dict=fuzz/$name.dict")
    [ -n "${ZELK_FUZZ_RUNS:-}" ] && options+=("-runs=$ZELK_FUZZ_RUNS")
    [ -f "fuzz/$name.options" ] && read -r -a extra <"fuzz/$name.options" && options+=("${extra[@]}")
    local status=0 start=$SECONDS
    "$dir/fuzz_$name" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$dir/findings/$name-" "${options[@]}" \
      "$dir/corpus/$name" "fuzz/corpus/$name" >"$log" 2>&1 || status=$?
    local runs found
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
    found="$(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)"
    if [ "$status" -eq 0 ] && [ -z "$found" ]; then
      printf '%-12s %12s runs in %s s, corpus %s inputs, nothing found\n' "$name" "${runs:-?}" "$((SECONDS - start))" \
        "$(find "$dir/corpus/$name" -type f | wc -l)" >"$dir/logs/$name.result"
    else
      printf '%-12s %12s runs, FOUND (exit %s): %s\n             log %s\n' "$name" "${runs:-?}" "$status" \
        "${found:-see the log}" "$log" >"$dir/logs/$name.result"
    fi
  }

  rm -f "$dir"/logs/*.result
  running=0
  for name in "${targets[@]}"; do
    [ -x "$dir/fuzz_$name" ] || { echo "no fuzz target $name" >&2; exit 2; }
    run_target "$name" &
    running=$((running + 1))
    if [ "$running" -ge "$parallel" ]; then
      wait -n || true
      running=$((running - 1))
    fi
  done
  wait

  failed=0
  for name in "${targets[@]}"; do
    cat "$dir/logs/$name.result"
    grep -q "nothing found" "$dir/logs/$name.result" || failed=1
  done
  exit "$failed"
}

main "$@"
