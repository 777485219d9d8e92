# Timing helpers shared by the measuring scripts (sourced, not run).

# Seconds from launch to the first log line containing $1; the rest of the
# output is read to the end so the program exits by itself.
# usage: seconds_to_line "first frame presented" command args...
seconds_to_line() {
  local wanted=$1 line start end=""
  shift
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  start=$EPOCHREALTIME
  "$@" >"$fifo" 2>&1 &
  local pid=$!
  while IFS= read -r line; do
    if [ -z "$end" ] && [[ $line == *"$wanted"* ]]; then end=$EPOCHREALTIME; fi
  done <"$fifo"
  wait "$pid" || true
  rm -f "$fifo"
  [ -n "$end" ] || { echo "no '$wanted' from $1" >&2; return 1; }
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", b - a }'
}

# Seconds from launch to exit. usage: seconds_to_exit command args...
seconds_to_exit() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 || true
  awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f\n", b - a }'
}

# min median max of the numbers on stdin.
stats() {
  sort -g | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                                     printf "%.3f %.3f %.3f\n", v[1], m, v[NR] }'
}
