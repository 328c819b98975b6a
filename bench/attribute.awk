# Reads `perf script -F ip,dso` of a recording with call graphs and prints each library's share
# of the samples, with the C library's samples given to the library that called it: the
# allocation and copying libtidy asks for is part of libtidy's pass.
function flush(   owner, i) {
  if (n == 0) return
  owner = frame[1]
  if (owner ~ /^libc\.so/) {
    for (i = 2; i <= n; i++) {
      if (frame[i] !~ /^libc\.so|unknown/) { owner = frame[i]; break }
    }
  }
  if (owner ~ /^libc\.so/) owner = "libc.so.6 (caller not found)"
  count[owner]++
  total++
  n = 0
}
/^$/ { flush(); next }
{
  dso = $NF
  gsub(/[()]/, "", dso)
  sub(".*/", "", dso)
  # Inlined frames stand for the function they were inlined into, the next frame.
  if (dso != "inlined") frame[++n] = dso
}
END {
  flush()
  for (owner in count) printf "%.2f %s\n", 100 * count[owner] / total, owner
}
