#!/usr/bin/env bash
# Sets up, configures, builds and runs every test with CTest.
#   BUILD_DIR  build folder (default: build)
#   SANITIZE   ON for AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}
jobs=$(nproc)

bash scripts/setup.sh
cmake -S . -B "$build_dir" -DVELMORA_SANITIZE="${SANITIZE:-OFF}" >/dev/null
cmake --build "$build_dir" -j "$jobs"
ctest --test-dir "$build_dir" -j "$jobs" --output-on-failure
