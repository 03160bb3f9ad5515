#!/bin/sh
# Fuzzes each target for a bounded time: tests/fuzz/run.sh [target...]
# FUZZ_SECONDS per target (default 60), FUZZ_BUILD the build directory
# (default build-fuzz), JOBS the build's jobs (default: one a processor).
# The growing corpus stays in the build directory; an input that breaks a
# property is kept in tests/fuzz/regressions/<target>/, which the main
# build's ctest replays (fuzz_replay_<target>).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}
mkdir -p "$build" && build=$(cd "$build" && pwd)  # the targets change directory
seconds=${FUZZ_SECONDS:-60}
targets=${*:-keydecoder hostnames textreader printloop editor editsession drawing}

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
for target in $targets; do
  cmake --build "$build" -j"${JOBS:-$(nproc 2>/dev/null || echo 2)}" --target "fuzz_$target"
done

failed=""
for target in $targets; do
  corpus=$build/corpus/$target
  regressions=$here/regressions/$target
  mkdir -p "$corpus" "$regressions"
  stored=""
  [ -d "$here/seeds/$target" ] && stored="$here/seeds/$target"
  echo "== $target: $seconds s"
  # A hang of over 10 s counts as a failure (timeout-* in regressions/).
  if ! "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -max_len=4096 \
      -artifact_prefix="$regressions/" -print_final_stats=1 "$corpus" $stored "$regressions"; then
    failed="$failed $target"
  fi
done
if [ -n "$failed" ]; then
  echo "broken:$failed (inputs kept in tests/fuzz/regressions/)"
  exit 1
fi
echo "no target broke"
