#!/usr/bin/env bash
# Batch pages against separate runs: a table of N rows (default 1000) of the example project's
# items with three pictures shared between the rows, made by one `orvane-make batch`, beside
# N runs of `orvane-make page` with the same values; then bench_batch (the same work in one
# process, without starting the program). Prints wall times and the ratio (goal: >= 20).
# ORVANE_BUILD_DIR: build folder (default build/); BENCH_ROWS: rows; BENCH_RUNS: batch runs,
# the best counts.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORVANE_BUILD_DIR:-$root/build}"
rows="${BENCH_ROWS:-1000}"
runs="${BENCH_RUNS:-3}"
cmake --build "$build" --target orvane-make bench_batch -j2 >/dev/null
make_tool="$build/cli/orvane-make"
work="$(mktemp -d /tmp/orvane-bench-batch.XXXXXX)"
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8 XDG_CONFIG_HOME="$work/config"
cp "$root/examples/pictures/yuuhi.jpg" "$root/examples/pictures/logo.png" "$work/"

# The table and, for every row, a values file with the same values.
python3 - "$work" "$rows" <<'PY'
import json, sys
work, rows = sys.argv[1], int(sys.argv[2])
photos = [("yuuhi.jpg", "a.jpg"), ("yuuhi.jpg", "b.jpg"), ("logo.png", "c.png")]
with open(f"{work}/table.csv", "w", encoding="utf-8", newline="") as table:
    table.write("title,body,date,category,photo,photo.file,logo,price\r\n")
    for r in range(rows):
        path, file = photos[r % 3]
        day = r % 28 + 1
        table.write(f'商品 {r},"一行目\n二行目 {r}",2026/4/{day},{r % 3},{path},{file},'
                    f"logo.png,{r * 10}\r\n")
        values = {"title": f"商品 {r}", "body": f"一行目\n二行目 {r}",
                  "date": f"2026-04-{day:02d}T00:00:00", "category": r % 3,
                  "photo": {"path": path, "file": file}, "logo": {"path": "logo.png"},
                  "price": str(r * 10)}
        with open(f"{work}/v{r + 2}.json", "w", encoding="utf-8") as f:
            json.dump(values, f, ensure_ascii=False)
PY

seconds() { date +%s.%N; }

best=""
for ((i = 0; i < runs; ++i)); do
    rm -rf "$work/batch"
    start=$(seconds)
    "$make_tool" batch "$root/examples/shop.PT" --template '#0' --table "$work/table.csv" \
        --out "$work/batch" >/dev/null
    took=$(echo "$(seconds) - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$took < $best" | bc -l)" = 1 ]; then best=$took; fi
done

start=$(seconds)
for ((r = 2; r < rows + 2; ++r)); do
    "$make_tool" page "$root/examples/shop.PT" --template '#0' --values "$work/v$r.json" \
        --out "$work/single" --page "$r.html" >/dev/null
done
single=$(echo "$(seconds) - $start" | bc -l)

for ((r = 2; r < rows + 2; ++r)); do
    cmp -s "$work/batch/$r.html" "$work/single/$r.html" || echo "WARNING: page $r differs"
done
for picture in a.jpg b.jpg c.png logo.png; do
    cmp -s "$work/batch/$picture" "$work/single/$picture" || echo "WARNING: $picture differs"
done

printf 'orvane-make batch, %d rows:        %8.3f s (best of %d)\n' "$rows" "$best" "$runs"
printf '%d runs of orvane-make page:     %8.3f s (%.1f ms a page)\n' "$rows" "$single" \
    "$(echo "$single * 1000 / $rows" | bc -l)"
printf 'ratio separate / batch: %.1f (goal: >= 20)\n' "$(echo "$single / $best" | bc -l)"
echo
"$build/bench/bench_batch" 2>/dev/null
