#!/usr/bin/env bash
# Builds and runs the HURDAT2 benchmark beside its pandas peer; python3-pandas, which only this
# benchmark needs, is installed here. Benchmark options may follow, e.g. --hurdat2_rounds=5.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
zelk_install_missing python3-pandas
dir="${ZELK_BUILD_DIR:-build-test}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target bench_hurdat2 -j "$(zelk_jobs)"
exec "$dir/bench/bench_hurdat2" "$@"
