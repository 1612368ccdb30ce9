#!/usr/bin/env bash
# Runs every benchmark in the program's working directory and prints one
# table of the results, each against its baseline from the same run. Run it
# under its own X server (the Makefile's `bench` target uses xvfb-run at
# 1024x768); the full output of each benchmark goes to BUILD/bench.log.
#   run_benches.sh BUILD RUNDIR
set -eu
build=$(realpath "$1")
rundir=$2
log=$build/bench.log
rows=$(mktemp)
trap 'rm -f "$rows" "$rows.page"' EXIT
: >"$log"

run() {
  echo "running $1 ..." >&2
  echo "== $*" >>"$log"
  (cd "$rundir" && "$build/bench/$1" "${@:2}") | tee -a "$log" | grep '^ROW' >>"$rows" || {
    echo "$1 failed; see $log" >&2
    exit 1
  }
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
# The dictionary benchmark prints Google Benchmark's own table; its fastest
# repetitions and ratios become rows here.
echo "running dict_bench ..." >&2
echo "== dict_bench" >>"$log"
(cd "$rundir" && "$build/bench/dict_bench" --benchmark_color=false) >>"$log" 2>&1 || {
  echo "dict_bench failed; see $log" >&2
  exit 1
}
strip_colour() { sed 's/\x1b\[[0-9;]*m//g'; }
sed -n '/^== dict_bench/,$p' "$log" | strip_colour | awk '
  function ms(value, unit) { return unit == "us" ? value / 1000 : unit == "s" ? value * 1000 : value }
  /^BM_.*_min / { split($1, name, "/"); cpu[name[1]] = ms($4, $5) }
  /^memory / { rss[$2] = $0; sub(/.*peak RSS \+ */, "", rss[$2]); sub(/ MB.*/, "", rss[$2]) }
  function pair(what, mine, base, aim, note) {
    if (!(mine in cpu) || !(base in cpu)) return
    printf "ROW\t%s\t%.1f ms\t%.1f ms\t%.2f\t<= %.1f %s\t%s\n", what, cpu[mine], cpu[base],
      cpu[mine] / cpu[base], aim, cpu[mine] / cpu[base] <= aim ? "met" : "NOT met", note
  }
  END {
    pair("dictionary load (CPU)", "BM_LoadDictionary", "BM_LoadBaseline", 1.5,
      "fastest of 12; Dictionary() against both files read whole into an unordered_map")
    pair("dictionary lookups (CPU)", "BM_LookupDictionary", "BM_LookupBaseline", 1.2,
      "fastest of 7; every word of every definition, against the unordered_map")
    printf "ROW\tdictionary memory (peak RSS growth)\t%s MB\t%s MB\t\t\tbaseline: the unordered_map\n",
      rss["Dictionary"], rss["unordered_map"]
  }' >>"$rows"

run frame_bench
run startup_bench
run picture_bench
run motion_bench
# The web page's rows (make web builds it), with the desktop's rows so far for
# its ratios.
if [ -f "$build/web/index.html" ]; then
  echo "running page_bench ..." >&2
  echo "== page_bench" >>"$log"
  node "$(dirname "$0")/../tests/web/page_bench.js" "$build/web" "$rows" | tee -a "$log" |
    grep '^ROW' >>"$rows.page" || {
    echo "page_bench failed; see $log" >&2
    exit 1
  }
  # The page on a phone's connection, and Lighthouse's mobile audit.
  for script in stream_test.js lighthouse.js; do
    echo "running $script ..." >&2
    echo "== $script" >>"$log"
    node "$(dirname "$0")/../tests/web/$script" "$build/web" --bench --rows | tee -a "$log" |
      grep '^ROW' >>"$rows.page" || {
      echo "$script failed; see $log" >&2
      exit 1
    }
  done
  cat "$rows.page" >>"$rows" && rm -f "$rows.page"
fi
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

echo
echo "wordsnake benchmarks: $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 |
  sed 's/^ *//')), Mesa llvmpipe under Xvfb 1024x768; load average $load_before before, $load_after after"
echo
awk -F'\t' '
  BEGIN { printf "%-40s %-32s %-18s %6s  %s\n", "measure", "program", "baseline", "ratio", "aim" }
  {
    n = ""
    if ($7 != "") { notes[++k] = $7; n = " [" k "]" }
    printf "%-40s %-32s %-18s %6s  %s\n", $2 n, $3, $4, $5, $6
  }
  END { if (k) print ""; for (i = 1; i <= k; i++) printf "[%d] %s\n", i, notes[i] }' "$rows"
