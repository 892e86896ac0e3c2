#!/usr/bin/env bash
# Builds ZELKMAP and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
zelk_install_missing
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELK_BUILD_TESTS=OFF -DZELK_BUILD_BENCH=OFF >/dev/null
cmake --build build --target ZELKMAP -j "$(zelk_jobs)"
exec build/shell/zelkmap
