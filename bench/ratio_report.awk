# The report of a benchmark run side by side with its plain-tool twin. Each input line is one
# round: wall, user, system seconds and peak kilobytes of the tool, then the same of the twin.
# Prints the median of each and the median of the rounds' own ratios.
# Variables: title (first line), tool, twin (their names), ratio (the ratio's label), bytes
# and unit ("MB" or "MiB") for the rate, peak (1 when peaks were measured).
function median(a, k,   i, j, t, b) {
  for (i = 1; i <= k; i++) b[i] = a[i]
  for (i = 2; i <= k; i++) for (j = i; j > 1 && b[j - 1] > b[j]; j--) { t = b[j]; b[j] = b[j - 1]; b[j - 1] = t }
  return k % 2 ? b[(k + 1) / 2] : (b[k / 2] + b[k / 2 + 1]) / 2
}
function line(name, wall, cpu, kb) {
  printf "%-" width "s %6.3f s  %6.0f %s/s  %5.3f s processor  peak %s\n", name, wall,
    bytes / (unit == "MiB" ? 1048576 : 1e6) / wall, unit, cpu,
    peak ? sprintf("%d KB", kb) : "n/a (needs GNU time)"
}
{
  t_wall[NR] = $1; t_cpu[NR] = $2 + $3; t_kb[NR] = $4
  w_wall[NR] = $5; w_cpu[NR] = $6 + $7; w_kb[NR] = $8
  r[NR] = $1 / $5; rounds = rounds sprintf(" %.2f", r[NR])
}
END {
  printf "%s; medians of %d rounds\n", title, NR
  width = length(tool) > length(twin) ? length(tool) : length(twin)
  line(tool, median(t_wall, NR), median(t_cpu, NR), median(t_kb, NR))
  line(twin, median(w_wall, NR), median(w_cpu, NR), median(w_kb, NR))
  printf "%s: %.2f  (processor time %.2f; rounds:%s)\n", ratio, median(r, NR),
    median(t_cpu, NR) / median(w_cpu, NR), rounds
}
