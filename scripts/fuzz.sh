#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz/ with clang's libFuzzer (and ASan +
# UBSan) into BUILD, fuzzes each for SECONDS, at most JOBS targets at a time,
# and prints each target's executions and findings.
#
#   fuzz.sh BUILD SECONDS JOBS [TARGET...]
#
# A target starts from its seeds (tests/fuzz/corpus/<target>/) and from what
# earlier runs found interesting (BUILD/corpus/<target>/, where new inputs
# go), so a long campaign can be run in pieces. Findings (crash-*, leak-*,
# timeout-*, oom-*) are written to BUILD/findings/<target>/ and the fuzzer's
# own log to BUILD/logs/<target>.log. A crash does not end the target's run:
# it is saved and fuzzing goes on.
set -euo pipefail

build=${1:-build-fuzz}
seconds=${2:-60}
jobs=${3:-1}
shift $(($# < 3 ? $# : 3))
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "$build" && cd "$build" && pwd)

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAPBRAWL_FUZZ=ON > /dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}"

if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(sed -n 's/^set(TAPBRAWL_FUZZ_TARGETS \(.*\))$/\1/p' "$root/tests/fuzz/CMakeLists.txt" | tr ' ' '\n')
fi

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The words of its inputs (tests/fuzz/dict/) help a target past the parser.
dictionary_of() {
  case $1 in
    config_records | tuning | deployment | history) echo config ;;
    prefab | animation | script) echo "$1" ;;
  esac
}

run_target() {
  local target=$1 dict options=()
  dict=$(dictionary_of "$target")
  if [ -n "$dict" ]; then options+=(-dict="$root/tests/fuzz/dict/$dict.dict"); fi
  mkdir -p "$build/corpus/$target" "$build/findings/$target" "$build/logs"
  # One worker process that is restarted after a crash, so the run lasts
  # its whole time whatever it finds.
  "$build/tests/fuzz/fuzz_$target" "$build/corpus/$target" "$root/tests/fuzz/corpus/$target" "${options[@]}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -artifact_prefix="$build/findings/$target/" > "$build/logs/$target.log" 2>&1 || true
}

started=$(mktemp)
trap 'rm -f "$started"' EXIT
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "fuzz: $target for ${seconds}s"
  run_target "$target" &
done
wait

# libFuzzer's last status line counts the whole run: "#<executions>: …
# oom/timeout/crash: <o>/<t>/<c> …". Several saved files may be one fault.
printf '\n%-16s %12s %20s %12s\n' target executions "crashes/hangs/ooms" "files saved"
for target in "${targets[@]}"; do
  status=$(grep -E '^#[0-9]+' "$build/logs/$target.log" | tail -1 || true)
  executions=$(sed -nE 's/^#([0-9]+).*/\1/p' <<< "$status")
  counts=$(sed -nE 's|.*oom/timeout/crash: ([0-9]+)/([0-9]+)/([0-9]+).*|\3/\2/\1|p' <<< "$status")
  saved=$(find "$build/findings/$target" -type f -newer "$started" | wc -l)
  printf '%-16s %12s %20s %12s\n' "$target" "${executions:-?}" "${counts:-0/0/0}" "$saved"
done
echo "findings: $build/findings/<target>/, logs: $build/logs/<target>.log"
