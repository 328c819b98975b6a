#!/usr/bin/env bash
# Whole-build benchmark: generates books of 1,000 and 10,000 pages, builds each for every target
# with quillory-build on one core (--jobs 1, pinned) and on every core (--jobs = cores), and
# prints pages per second and peak memory; then builds a Sphinx project of the same pages with
# sphinx-build, one process and one per core, when sphinx-build is installed; then times libtidy
# alone over the same web pages for comparison.
#
#   bench/build.sh [BUILD_DIR] [WORK_DIR]
#
# BUILD_DIR holds bin/quillory-make-book, bin/quillory-build and bin/quillory-tidy-pass
# (configure with -DQUILLORY_BENCH=ON; default /tmp/build-bench). WORK_DIR keeps the books
# between runs (default /tmp/quillory-bench). SIZES and TARGETS override the defaults
# ("1000 10000", "web apple chm"); CPU picks the core of the one-core builds (default 0);
# JOBS the workers of the all-core builds (default: the cores); CPUS pins the all-core builds
# and Sphinx's processes to those cores (a taskset list such as 10-14; default unpinned);
# SPHINX=0 skips Sphinx. REPEAT runs each build that many times (default 5) and prints the median
# and the fastest run, since one run on a shared machine can meet a busy moment.
set -euo pipefail

build_dir=${1:-/tmp/build-bench}
work=${2:-/tmp/quillory-bench}
sizes=${SIZES:-"1000 10000"}
targets=${TARGETS:-"web apple chm"}
cpu=${CPU:-0}
jobs=${JOBS:-$(nproc)}
repeat=${REPEAT:-5}
bin=$build_dir/bin
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

for tool in quillory-make-book quillory-build quillory-tidy-pass; do
  [ -x "$bin/$tool" ] || { echo "build.sh: $bin/$tool is missing (build with -DQUILLORY_BENCH=ON)" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "build.sh: /usr/bin/time is missing" >&2; exit 1; }

mkdir -p "$work"
# The tools read and write preferences and libraries under these; keep the user's out of it.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export QT_QPA_PLATFORM=offscreen
one_core=(taskset -c "$cpu")
all_cores=()
[ -n "${CPUS:-}" ] && all_cores=(taskset -c "$CPUS")
command -v taskset >/dev/null || { one_core=(); all_cores=(); }

# The value of a /usr/bin/time -v line.
field() { grep -F "$1" "$2" | head -n1 | sed 's/.*: //'; }
# Runs a command under /usr/bin/time -v into the log, its output into the two files; prints
# "wall cpu peak_MB status". The wall time is taken around it to the microsecond (time's own is in
# hundredths, too coarse for a build of a tenth of a second), with time's own start in it.
timed() {
  local log=$1 out=$2 err=$3
  shift 3
  local status=ok
  local started=${EPOCHREALTIME//[!0-9]/}
  /usr/bin/time -v -o "$log" "$@" >"$out" 2>"$err" || status="exit_$?"
  local ended=${EPOCHREALTIME//[!0-9]/}
  local wall cpu_s peak
  wall=$(awk -v a="$started" -v b="$ended" 'BEGIN { printf "%.3f", (b - a) / 1000000 }')
  cpu_s=$(awk -v u="$(field 'User time' "$log")" -v s="$(field 'System time' "$log")" 'BEGIN { printf "%.3f", u + s }')
  peak=$(awk -v k="$(field 'Maximum resident set size' "$log")" 'BEGIN { printf "%.1f", k / 1024 }')
  echo "$wall $cpu_s $peak $status"
}

# The median of the numbers given.
median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { if (NR % 2) print a[(NR + 1) / 2]; else printf "%.3f\n", (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
smallest() { printf '%s\n' "$@" | sort -g | head -n1; }
largest() { printf '%s\n' "$@" | sort -g | tail -n1; }

declare -A web_seconds web_wall
echo "Each build $repeat times: the median wall and CPU seconds, the fastest wall, the largest peak."
printf '%-7s %-6s %5s %8s %8s %9s %9s %10s %9s\n' pages target jobs wall_s best_s cpu_s pages/s peak_MB status
for size in $sizes; do
  book_dir=$work/book-$size
  if [ ! -f "$book_dir/.complete" ]; then
    rm -rf "$book_dir"
    "$bin/quillory-make-book" "$book_dir" --pages "$size" --seed 1 >"$work/make-$size.log"
    touch "$book_dir/.complete"
  fi
  settings=$(find "$book_dir" -maxdepth 1 -name '*.zo5i' | head -n1)
  for target in $targets; do
    for j in 1 "$jobs"; do
      out=$work/out-$size-$target-$j
      pin=("${all_cores[@]}")
      [ "$j" = 1 ] && pin=("${one_core[@]}")
      name=$size-$target-$j
      walls=() cpus=() peaks=() status=ok
      for ((run = 1; run <= repeat; run++)); do
        rm -rf "$out"
        read -r wall cpu_s peak_mb run_status < <(timed "$work/time-$name.log" "$work/build-$name.out" \
          "$work/build-$name.err" "${pin[@]}" "$bin/quillory-build" --jobs "$j" --target "$target" --dest "$out" \
          --yes "$settings")
        walls+=("$wall") cpus+=("$cpu_s") peaks+=("$peak_mb")
        [ "$run_status" = ok ] || status=$run_status
      done
      wall=$(median "${walls[@]}")
      best=$(smallest "${walls[@]}")
      cpu_s=$(median "${cpus[@]}")
      peak_mb=$(largest "${peaks[@]}")
      written=$(grep -o 'pages written: [0-9]*' "$work/build-$name.out" | grep -o '[0-9]*$' || echo "$size")
      rate=$(awk -v p="$written" -v w="$wall" 'BEGIN { printf "%.0f", (w > 0 ? p / w : 0) }')
      printf '%-7s %-6s %5s %8s %8s %9s %9s %10s %9s\n' "$size" "$target" "$j" "$wall" "$best" "$cpu_s" "$rate" \
        "$peak_mb" "$status"
      if [ "$target" = web ]; then
        web_wall[$size-$j]=$wall
        [ "$j" = 1 ] && web_seconds[$size]=$cpu_s:$written
      fi
    done
    # Every core must build what one core builds.
    if [ "$jobs" != 1 ] && ! diff -rq "$work/out-$size-$target-1" "$work/out-$size-$target-$jobs" >/dev/null; then
      echo "build.sh: the $size-page $target build on $jobs workers differs from the one-core build" >&2
      exit 1
    fi
  done
done

# Sphinx over the same pages: one reStructuredText file per page of the one-core web build (its
# title and paragraphs), in the book's chapters, each chapter a toctree of its pages.
if [ "${SPHINX:-1}" != 0 ] && command -v sphinx-build >/dev/null; then
  echo
  echo "Sphinx html over the same pages, against the web build (wall seconds):"
  printf '%-7s %-22s %9s %9s %10s %12s\n' pages build wall_s cpu_s peak_MB vs_quillory
  for size in $sizes; do
    project=$work/sphinx-$size
    if [ ! -f "$project/.complete" ]; then
      rm -rf "$project"
      python3 "$here/sphinx_book.py" "$work/out-$size-web-1" "$project"
      touch "$project/.complete"
    fi
    for j in 1 "$jobs"; do
      rm -rf "$work/sphinx-out-$size-$j"
      pin=("${all_cores[@]}")
      [ "$j" = 1 ] && pin=("${one_core[@]}")
      read -r wall cpu_s peak_mb status < <(timed "$work/time-sphinx-$size-$j.log" "$work/sphinx-$size-$j.log" \
        "$work/sphinx-$size-$j.err" "${pin[@]}" sphinx-build -q -b html -j "$j" "$project" "$work/sphinx-out-$size-$j")
      for qj in 1 "$jobs"; do
        q=${web_wall[$size-$qj]:-0}
        ratio=$(awk -v s="$wall" -v q="$q" 'BEGIN { printf "%.1fx", (q > 0 ? s / q : 0) }')
        printf '%-7s %-22s %9s %9s %10s %12s\n' "$size" "sphinx -j $j / quillory --jobs $qj" "$wall" "$cpu_s" "$peak_mb" "$ratio"
      done
      [ "$status" = ok ] || echo "  sphinx-build: $status (see $work/sphinx-$size-$j.err)"
    done
  done
fi

echo
echo "libtidy alone over the web build's html/ pages, against the whole web build (CPU time):"
printf '%-7s %9s %13s %13s %7s\n' pages pages/s tidy_ms/page build_ms/page ratio
for size in $sizes; do
  html=$work/out-$size-web-1/html
  [ -d "$html" ] && [ -n "${web_seconds[$size]:-}" ] || continue
  result=$("${one_core[@]}" "$bin/quillory-tidy-pass" "$html")
  tidy_ms=$(awk '/^ms_per_page/ { print $2 }' <<<"$result")
  tidy_rate=$(awk '/^pages_per_second/ { print $2 }' <<<"$result")
  build_cpu=${web_seconds[$size]%%:*}
  written=${web_seconds[$size]##*:}
  build_ms=$(awk -v c="$build_cpu" -v p="$written" 'BEGIN { printf "%.3f", c * 1000 / p }')
  ratio=$(awk -v b="$build_ms" -v t="$tidy_ms" 'BEGIN { printf "%.2f", (t > 0 ? b / t : 0) }')
  printf '%-7s %9s %13s %13s %7s\n' "$size" "$tidy_rate" "$tidy_ms" "$build_ms" "$ratio"
done

# The same comparison inside the build: libtidy's share of the build's own samples, so that Tidy
# runs over exactly the pages the build hands it (the pages above are already tidied). The
# recording keeps call graphs, so that the C library's samples can also be given to the library
# that called it (bench/attribute.awk): libtidy's allocations are part of its pass.
if command -v perf >/dev/null && [ -n "${web_seconds[${sizes%% *}]:-}" ]; then
  size=${sizes%% *}
  settings=$(find "$work/book-$size" -maxdepth 1 -name '*.zo5i' | head -n1)
  out=$work/out-$size-web-perf
  rm -rf "$out"
  if "${one_core[@]}" perf record -q --call-graph dwarf,8192 -o "$work/perf-$size.data" "$bin/quillory-build" \
    --target web --dest "$out" --yes "$settings" >/dev/null 2>&1; then
    echo
    echo "Share of the $size-page web build's CPU samples (perf), and the build against libtidy's part:"
    printf '  %-30s %8s %12s\n' library own with_libc
    perf script -i "$work/perf-$size.data" -F ip,dso 2>/dev/null | awk -f "$here/attribute.awk" >"$work/perf-$size.owners"
    perf report -q -i "$work/perf-$size.data" --no-children --sort dso -g none 2>/dev/null \
      | awk -v owners="$work/perf-$size.owners" '
          BEGIN { while ((getline line < owners) > 0) { split(line, f, " "); name = substr(line, length(f[1]) + 2); with[name] = f[1] } }
          $1 ~ /%$/ { share = $1; sub("%", "", share); dso = $2
                      if (share + 0 < 0.1) next
                      printf "  %-30s %7.2f%% %11.2f%%\n", dso, share, with[dso]
                      if (dso ~ /libtidy/) { tidy = share; tidyWith = with[dso] } }
          END { if (with["libc.so.6 (caller not found)"] > 0)
                  printf "  %-30s %8s %11.2f%%\n", "libc.so.6 (caller not found)", "", with["libc.so.6 (caller not found)"]
                if (tidy > 0) printf "  whole build / libtidy = %.2f, or %.2f with the C library work libtidy asks for\n", 100 / tidy, 100 / tidyWith }'
  fi
fi
