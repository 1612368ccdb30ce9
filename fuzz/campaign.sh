#!/usr/bin/env bash
# A fuzzing campaign: each target runs from its kept inputs until its coverage
# has not grown for PLATEAU seconds or LIMIT seconds have passed, whichever
# comes first. Then the inputs it found that are at most SMALL bytes are
# merged into its kept inputs (libFuzzer's -merge=1 keeps only those that add
# coverage), so that `make test` replays them. One line per target goes to
# FUZZ_DIR/campaign: executions, coverage at the start and the end, findings
# (inputs that made the target fail, written as FUZZ_DIR/TARGET-crash-...).
#   campaign.sh FUZZ_DIR TARGET...      (targets built by `make fuzz` first)
# Settings from the environment: LIMIT (1800), PLATEAU (600), SMALL (4096).
set -u
fuzz_dir=$(realpath "$1")
shift
top=$(cd "$(dirname "$0")/.." && pwd)
limit=${LIMIT:-1800}
plateau=${PLATEAU:-600}
small=${SMALL:-4096}
export ASAN_OPTIONS=allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$top/tests/robust/lsan.supp:print_suppressions=0

kept_dir() {
  case $1 in
  dict) echo "$top/tests/data/dict/fuzz" ;;
  *) echo "$top/tests/data/robust/fuzz/$1" ;;
  esac
}

# The highest coverage figure ("cov: N") in a libFuzzer log so far.
coverage() { grep -o 'cov: [0-9]*' "$1" | awk '{ if ($2 > max) max = $2 } END { print max + 0 }'; }

campaign() {
  local t=$1 kept log corpus run=() len=4096
  kept=$(kept_dir "$t")
  log=$fuzz_dir/campaign-$t.log
  corpus=$fuzz_dir/corpus-$t
  mkdir -p "$corpus"
  touch "$fuzz_dir/.campaign-$t"
  case $t in
  snake) run=("$top/tests/xrun.sh"); len=40000 ;;
  esac
  "${run[@]}" "$fuzz_dir/${t}_fuzz" -max_total_time="$limit" -max_len=$len -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$fuzz_dir/$t-" "$corpus" "$kept" >"$log" 2>&1 &
  local pid=$! start=$SECONDS best=0 grown=$SECONDS now cov
  while kill -0 $pid 2>/dev/null; do
    sleep 10
    cov=$(coverage "$log")
    if [ "$cov" -gt "$best" ]; then best=$cov grown=$SECONDS; fi
    if [ $((SECONDS - grown)) -ge "$plateau" ]; then
      pkill -INT -P $pid 2>/dev/null
      kill -INT $pid 2>/dev/null
    fi
  done
  wait $pid
  local status=$? seconds=$((SECONDS - start))
  local runs first
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  first=$(grep -m1 'INITED' "$log" | grep -o 'cov: [0-9]*' | cut -d' ' -f2)
  local findings
  findings=$(find "$fuzz_dir" -maxdepth 1 -name "$t-*" -newer "$fuzz_dir/.campaign-$t" | wc -l)
  # Small inputs only: the kept inputs are replayed on every test run.
  local pick
  pick=$(mktemp -d)
  find "$corpus" -type f -size -$((small + 1))c -exec cp {} "$pick"/ \;
  local before after
  before=$(find "$kept" -type f | wc -l)
  "${run[@]}" "$fuzz_dir/${t}_fuzz" -merge=1 -max_len=$len "$kept" "$pick" >>"$log" 2>&1
  after=$(find "$kept" -type f | wc -l)
  rm -rf "$pick"
  printf '%s: %s executions in %d s (%s/s), coverage %s -> %s, %d findings, kept inputs %d -> %d, exit status %d\n' \
    "$t" "${runs:-?}" "$seconds" "$(( ${runs:-0} / (seconds > 0 ? seconds : 1) ))" "${first:-?}" \
    "$(coverage "$log")" "$findings" "$before" "$after" "$status" | tee -a "$fuzz_dir/campaign"
}

for t in "$@"; do campaign "$t"; done
