#!/usr/bin/env bash
# `orvane-make info` on a project whose template is 100 MB of 9-byte lines (11 M lines, a
# 140 MB file) beside scripts/project-info.py, which does the same decoding with Python's C
# primitives. Prints time, peak memory and the ratios. Build first (scripts/build.sh).
# ORVANE_BUILD_DIR: build folder (default build/); BENCH_RUNS: runs per tool, best counts.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORVANE_BUILD_DIR:-$root/build}"
runs="${BENCH_RUNS:-3}"
make_tool="$build/cli/orvane-make"
[ -x "$make_tool" ] || { echo "missing $make_tool: build first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 1; }

work="$(mktemp -d /tmp/orvane-bench-info.XXXXXX)"
trap 'rm -rf "$work"' EXIT

# A project as the program writes it (code page 932, CR LF) with one item and one template
# of lines "<li>NNNN" and an LF.
perl -MMIME::Base64 -e '
    my $page = join "", map { sprintf "<li>%04d\n", $_ % 10000 } 0 .. (100 << 20) / 9;
    open my $pt, ">:raw", "$ARGV[0]/short.PT" or die;
    print $pt "[InputItem]\r\nCount=1\r\n\r\n[InputItem0]\r\nName=n0\r\nCaption=n0\r\n",
        "InputType=0\r\nBlankValue=\r\nAllowHtmlTag=0\r\nMaxLength=0\r\nRequired=0\r\n",
        "NumbersOnly=0\r\n\r\n[HtmlTemplate]\r\nCount=1\r\n\r\n[HtmlTemplate_0]\r\n",
        "Name=page\r\nCharCode=0\r\nHtml=", encode_base64($page, ""), "\r\n\r\n",
        "[FTP]\r\nIsUse=0\r\nHost=\r\nUser=\r\nPassword=\r\nDirHtml=\r\nDirImage=\r\n",
        "Port=21\r\n\r\n";' "$work"

# shellcheck source=bench-measure.sh
. "$root/scripts/bench-measure.sh"

measure orvane "$work/short.PT" "$work/orvane.json" "$make_tool" info "$work/short.PT"
measure python "$work/short.PT" "$work/python.json" python3 "$root/scripts/project-info.py" \
    "$work/short.PT"

# Both must have decoded the same template.
python3 -c '
import json, sys
a, b = (json.load(open(p))["HtmlTemplates"][0]["Html"] for p in sys.argv[1:])
sys.exit(a != b)' "$work/orvane.json" "$work/python.json" || echo "WARNING: templates differ"

file_kb=$(($(stat -c %s "$work/short.PT") / 1024))
printf 'speed orvane-make info / python %.2f, in CPU time %.2f (goal >= 3)\n' \
    "$(echo "$python_s / $orvane_s" | bc -l)" "$(echo "$python_cpu / $orvane_cpu" | bc -l)"
printf 'peak RSS / file size: orvane-make info %.2f, python %.2f (goal: orvane <= 2)\n' \
    "$(echo "$orvane_rss / $file_kb" | bc -l)" "$(echo "$python_rss / $file_kb" | bc -l)"
