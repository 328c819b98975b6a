#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 60) over its corpus,
# several at a time, then prints the executions and findings of each. Exit status 1 when any
# target found something; the inputs that did are kept under <build>/findings/<target>/.
#
#   scripts/fuzz.sh [SECONDS]
#   QUILLORY_FUZZ_BUILD_DIR  the clang build folder (default build-fuzz beside the sources)
#   QUILLORY_FUZZ_TARGETS    the targets to run (default all), e.g. "rtf_field page_markup"
#   QUILLORY_FUZZ_JOBS       how many run at once (default the number of processors)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUILLORY_FUZZ_BUILD_DIR:-$here/build-fuzz}"
seconds="${1:-60}"
jobs="${QUILLORY_FUZZ_JOBS:-$(nproc)}"
data="$here/tests/data"
seeds="$here/fuzz/seeds"
dicts="$here/fuzz/dicts"

# Seed folders and dictionary of each target.
declare -A corpus=(
  [rtf_field]="$data/rtf $data/widgets $data/html/styles"
  [rtf_transformer]="$data/rtf $data/html/styles"
  [styles_to_html]="$data/html/styles $data/rtf"
  [rtf_reader]="$data/widgets $data/rtf"
  [page_file]="$seeds/page_file"
  [book_settings]="$seeds/book_settings"
  [library_items]="$seeds/library_items $data/model/library"
  [page_markup]="$seeds/page_markup $data/html/styles"
  [css_import]="$seeds/css_import"
  [colors_file]="$seeds/colors_file"
  [language_file]="$seeds/language_file"
  [translation_tags]="$seeds/translation_tags $data/rtf"
  [appcast]="$seeds/appcast"
)
declare -A dict=(
  [rtf_field]=rtf [rtf_transformer]=rtf [styles_to_html]=rtf [rtf_reader]=rtf
  [page_file]=xml [book_settings]=xml [library_items]=xml [page_markup]=rtf
  [css_import]=css [colors_file]=xml [language_file]=xml [translation_tags]=rtf [appcast]=xml
)
all="rtf_field rtf_transformer styles_to_html rtf_reader page_file book_settings library_items page_markup
  css_import colors_file language_file translation_tags appcast"
targets="${QUILLORY_FUZZ_TARGETS:-$all}"

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLORY_FUZZ=ON -DQUILLORY_TESTS=OFF >/dev/null
cmake --build "$build" --target fuzzers --parallel >/dev/null

# Leaks are findings too; a slow input (more than 10 s) is a hang.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

run_one() {
  local t="$1"
  local work="$build/corpus/$t" found="$build/findings/$t" log="$build/logs/$t.log"
  mkdir -p "$work" "$found" "$(dirname "$log")"
  local seed_dirs=()
  for d in ${corpus[$t]}; do [ -d "$d" ] && seed_dirs+=("$d"); done
  # New inputs go into the first folder, the build's own working corpus; the seeds stay as they are.
  "$build/bin/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=8192 \
    -print_final_stats=1 -dict="$dicts/${dict[$t]}.dict" -artifact_prefix="$found/" \
    "$work" "${seed_dirs[@]}" >"$log" 2>&1 || true
}

mkdir -p "$build/logs"
stamp="$build/logs/.started"
touch "$stamp"
echo "Fuzzing each target for ${seconds}s ($jobs at a time); logs in $build/logs"
running=0
for t in $targets; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

status=0
printf '%-16s %12s %9s %8s  %s\n' target executions exec/s corpus findings
for t in $targets; do
  log="$build/logs/$t.log"
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  size=$(find "$build/corpus/$t" -type f | wc -l)
  findings=$(grep -cE '^==[0-9]+==ERROR|runtime error:|^SUMMARY: libFuzzer|deadly signal' "$log" || true)
  artifacts=$(find "$build/findings/$t" -type f -newer "$stamp" 2>/dev/null | tr '\n' ' ')
  if [ -z "$execs" ] || [ "$findings" -gt 0 ]; then
    status=1
  fi
  printf '%-16s %12s %9s %8s  %s\n' "$t" "${execs:-?}" "${speed:-?}" "$size" \
    "$([ "$findings" -gt 0 ] && echo "FOUND: $artifacts(see $log)" || { [ -z "$execs" ] && echo "did not run (see $log)" || echo none; })"
done
exit "$status"
