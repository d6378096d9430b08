#!/usr/bin/env bash
# Builds every fuzz target (fuzz/fuzz_*.cpp) with clang, libFuzzer, ASan and UBSan, writes
# their seeds from the test fixtures and runs each for a short while. A crash, a leak, a
# timeout or undefined behaviour stops the script with the fuzzer's report; the input
# that caused it is kept in the artifacts folder.
#   FUZZ_SECONDS  how long each target runs (default 20)
#   BUILD_DIR     build folder (default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-20}
jobs=$(nproc)

bash scripts/setup.sh
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build_dir" -j "$jobs" --target fuzz_all

seeds="$build_dir/fuzz-seeds"
"$build_dir/bin/write_fuzz_seeds" "$seeds"
mkdir -p "$build_dir/fuzz-artifacts"

for target in "$build_dir"/fuzz/targets/fuzz_*; do
  name=$(basename "$target")
  # New inputs go to the first folder, kept between runs; the seeds are read only.
  corpus="$build_dir/fuzz-corpus/$name"
  mkdir -p "$corpus" "$seeds/$name"
  log="$build_dir/fuzz-$name.log"
  echo "fuzz: $name for $seconds s (log: $log)"
  # The fuzzer's running report goes to its log; its final stats, or the whole log when it
  # finds something, to the output.
  if ! "$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$build_dir/fuzz-artifacts/$name-" "$corpus" "$seeds/$name" >"$log" 2>&1; then
    cat "$log"
    exit 1
  fi
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$log" || true
done
