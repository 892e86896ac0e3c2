#!/usr/bin/env bash
# Builds ZELKMAP with its tests and benchmarks, and runs every test.
# Extra CMake options may follow, e.g. -DZELK_WERROR=ON; ZELK_BUILD_DIR names the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
zelk_install_missing $zelk_test_packages
dir="${ZELK_BUILD_DIR:-build-test}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$dir" -j "$(zelk_jobs)"
echo "Running the tests. The longest is the soak (e2e_test_soak): ${ZELK_SOAK_RECORDS:-10000} random records, names, OK, Cancel and New typed into the real program, the list, the table and the title checked after every step; about 40 s on its own, several times that under the sanitizers."
ctest --test-dir "$dir" --output-on-failure -j "$(zelk_jobs)" --timeout 300
