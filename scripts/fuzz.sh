#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) into build-fuzz/ and runs each for
# SECONDS (default 60), starting from the repository's corpus (fuzz/corpus/<target>: the seeds
# fuzz/make-seeds.sh makes from the examples and the hostile cases of the tests). What a run
# finds is kept in build-fuzz/corpus/<target>; with --keep it is merged, minimised, into
# fuzz/corpus/<target> (only inputs that reach code the corpus does not yet reach).
# Fails on any crash, leak, time-out or out-of-memory.
# Usage: scripts/fuzz.sh [--keep] [SECONDS] [TARGET...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
keep=0
if [ "${1:-}" = "--keep" ]; then
  keep=1
  shift
fi
seconds="${1:-60}"
shift || true
build="$root/build-fuzz"
bash "$root/scripts/setup.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DORVANE_FUZZ=ON -DORVANE_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzzers -j2

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(cd "$build/fuzz" && ls fuzz_* | grep -v '\.' | sort)
fi

failed=0
for t in "${targets[@]}"; do
  kept="$root/fuzz/corpus/$t"
  found="$build/corpus/$t"
  mkdir -p "$kept" "$found" "$build/findings/$t"
  log="$build/findings/$t.log"
  if (cd "$build/findings/$t" && "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 "$found" "$kept" >"$log" 2>&1); then
    runs=$(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}')
    echo "$t: ok, $runs executions in ${seconds}s"
  else
    echo "$t: FINDING (see $log and $build/findings/$t/)"
    tail -n 30 "$log"
    failed=1
    continue
  fi
  if [ "$keep" -eq 1 ]; then
    "$build/fuzz/$t" -merge=1 -timeout=10 -rss_limit_mb=2048 "$kept" "$found" \
      >"$build/findings/$t.merge.log" 2>&1
    echo "$t: $(ls "$kept" | wc -l) inputs kept in fuzz/corpus/$t"
  fi
done
exit $failed
