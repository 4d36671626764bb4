# Sourced by the bench scripts that time whole processes beside other tools.
# Needs $work (a scratch folder) and $runs (runs per tool, the best counts).

# measure NAME INPUT OUTPUT COMMAND...: best wall time of $runs runs with that run's CPU time
# (user + system, which other load on the machine disturbs less) and peak RSS; sets NAME_mbs
# (MB of INPUT per second), NAME_s, NAME_cpu and NAME_rss (KB).
measure() {
    local name="$1" input="$2" output="$3"
    shift 3
    local best="" best_rss="" best_cpu="" i start end rss
    for ((i = 0; i < runs; ++i)); do
        start=$(date +%s.%N)
        /usr/bin/time -v -o "$work/time.txt" "$@" >"$output"
        end=$(date +%s.%N)
        rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
        if [ -z "$best" ] || [ "$(echo "$end - $start < $best" | bc -l)" = 1 ]; then
            best=$(echo "$end - $start" | bc -l)
            best_rss=$rss
            best_cpu=$(awk -F': ' '/(User|System) time/ {sum += $2} END {print sum}' "$work/time.txt")
        fi
    done
    local bytes
    bytes=$(stat -c %s "$input")
    eval "${name}_mbs=$(echo "$bytes / 1048576 / $best" | bc -l)"
    eval "${name}_s=$best"
    eval "${name}_rss=$best_rss"
    eval "${name}_cpu=$best_cpu"
    printf '%-10s %8.1f MB/s  %6.3f s (CPU %5.2f s)  peak RSS %6.1f MB  (input %.1f MB)\n' \
        "$name" "$(echo "$bytes / 1048576 / $best" | bc -l)" "$best" "$best_cpu" \
        "$(echo "$best_rss / 1024" | bc -l)" "$(echo "$bytes / 1048576" | bc -l)"
}
