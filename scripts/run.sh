#!/usr/bin/env bash
# Sets up, builds and starts Velmora.
#   BUILD_DIR  build folder (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}

bash scripts/setup.sh
cmake -S . -B "$build_dir" >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target Velmora >/dev/null
exec "$build_dir/bin/Velmora" "$@"
