#!/usr/bin/env bash
# Makes the fuzzers' seeds from the project's own example files and from the hostile cases the
# tests use (counts and indexes near 2^31, long runs of blanks, control characters, a
# progressive JPEG of many scans), one small file per case, into fuzz/corpus/<target>/ or the
# folder given. scripts/fuzz.sh starts from them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
corpus="${1:-$root/fuzz/corpus}"
ex="$root/examples"
mkdir -p "$corpus"/{fuzz_project,fuzz_settings,fuzz_template,fuzz_base64,fuzz_jpeg,fuzz_png,fuzz_gif,fuzz_bmp}

cp "$ex/shop.PT" "$corpus/fuzz_project/shop.PT"
iconv -f CP932 -t UTF-16 "$ex/shop.PT" > "$corpus/fuzz_project/shop-utf16.PT"
printf '[InputItem]\r\nCount=1\r\n[InputItem0]\r\nInputType=3\r\nItemCount=2\r\nItemCaption_1=a\r\n' \
  > "$corpus/fuzz_project/combo.PT"

printf '[HISTORY]\r\nCount=2\r\n0=/a.PT\r\n1=/b.PT\r\n[WINDOW]\r\nIsSaveWindowState=1\r\nX=1\r\n' \
  > "$corpus/fuzz_settings/settings.INI"
printf '[OPENPROJECT]\r\nIsOpenLastProject=1\r\n' > "$corpus/fuzz_settings/open.INI"

printf '\x03<p><#p name=title> <# p NAME="a b"> <#x> <<#p name=%%41+b> <#p name=title' \
  > "$corpus/fuzz_template/tags.html"
printf '\x01a\nb\rc\r\n<a href="<#p name=name>">' > "$corpus/fuzz_template/lines.html"

printf 'Zm9vYmFy' > "$corpus/fuzz_base64/plain"
printf '5pel5pys6Kqe' > "$corpus/fuzz_base64/japanese"
printf 'Zg==Zm9v' > "$corpus/fuzz_base64/padded"

cp "$ex/pictures/yuuhi.jpg" "$corpus/fuzz_jpeg/"
convert -size 16x16 xc:red -colorspace Gray "$corpus/fuzz_jpeg/grey.jpg"
convert -size 16x16 xc:blue -colorspace CMYK "$corpus/fuzz_jpeg/cmyk.jpg"
convert -size 16x16 xc:green -interlace JPEG "$corpus/fuzz_jpeg/progressive.jpg"
cp "$ex/pictures/logo.png" "$corpus/fuzz_png/"
convert -size 16x16 gradient:red-blue -interlace PNG "$corpus/fuzz_png/interlaced.png"
convert -size 16x16 xc:none -fill red -draw 'circle 8,8 4,4' "$corpus/fuzz_png/alpha.png"
convert -size 16x16 gradient: -depth 16 "$corpus/fuzz_png/grey16.png"
convert -size 16x16 gradient:red-blue "$corpus/fuzz_gif/gradient.gif"
convert -size 16x16 xc:none -fill red -draw 'circle 8,8 4,4' "$corpus/fuzz_gif/transparent.gif"
convert -size 16x16 gradient:red-blue "$corpus/fuzz_bmp/24.bmp"
convert -size 16x16 gradient:red-blue -type Palette BMP3:"$corpus/fuzz_bmp/8.bmp"
convert -size 16x16 pattern:checkerboard -monochrome BMP3:"$corpus/fuzz_bmp/1.bmp"

mkdir -p "$corpus/fuzz_table"
printf '\x00title,body,photo\r\n"a,""b""","1\n2",p.jpg\r\n\r\nx,,\r\n' > "$corpus/fuzz_table/quoted.csv"
printf '\x01title\tprice\n\xef\xbb\xbf"t\tu"\t1\n' > "$corpus/fuzz_table/tabs.tsv"
printf '\x00title,price\r\n\x8f\x74,\x82\xa0\r\n' > "$corpus/fuzz_table/sjis.csv"

mkdir -p "$corpus"/{fuzz_ftp_listing,fuzz_ftp_reply}
printf '%s\r\n' 'total 12' 'drwxr-xr-x   2 user group     4096 Jan  5 12:34 web' \
  '-rw-r--r--   1 1000 1000 5368709120 Mar  3  2020 big file.bin ' \
  'lrwxrwxrwx   1 user group       11 Feb  1 10:00 link -> target' \
  'crw-rw-rw-   1 root root    1,   3 Feb  1  2024 null' \
  '-rw-r--r-- 1 user 42 Dec 31 23:59 nogroup' > "$corpus/fuzz_ftp_listing/unix.txt"
printf '%s\r\n' '04-27-00  12:09PM       <DIR>          name' \
  '04-27-2000  12:09AM                 1234 file.txt' 'garbage line' \
  > "$corpus/fuzz_ftp_listing/dos.txt"
printf -- '-rw-r--r-- 1 u g 3 Jan 1 2020 \x93\xfa\x96\x7b.html\r\n' > "$corpus/fuzz_ftp_listing/sjis.txt"
printf '220 ready\r\n331 password\r\n230 logged in\r\n257 "/a""b" is current\r\n' \
  > "$corpus/fuzz_ftp_reply/replies.txt"
printf '220-welcome\r\n 220 inner\r\n220-more\r\n220 end\r\n257 "/web"\r\n' \
  > "$corpus/fuzz_ftp_reply/multiline.txt"

# Hostile project and settings files: what they promise is far beyond what they hold.
printf '[InputItem]\r\nCount=2147483647\r\n[InputItem2147483646]\r\nInputType=0\r\nName=n\r\n' \
  > "$corpus/fuzz_project/item-near-2g.PT"
printf '[InputItem]\r\nCount=1\r\n[InputItem0]\r\nInputType=3\r\nItemCount=2147483647\r\nItemCaption_2147483646=far\r\n' \
  > "$corpus/fuzz_project/choice-near-2g.PT"
{ printf '[InputItem]\r\nCount=$7FFFFFFF\r\n'
  for i in $(seq 0 99); do printf '[InputItem%d]\r\nInputType=3\r\nItemCount=2147483647\r\n' "$i"; done
} > "$corpus/fuzz_project/pulldowns-2g-choices.PT"
{ printf '[HtmlTemplate]\r\nCount=2147483647\r\n'
  for i in 0 1000000 2147483646; do printf '[HtmlTemplate_%d]\r\nName=t\r\nHtml=PGE+\r\n' "$i"; done
} > "$corpus/fuzz_project/templates-spread.PT"
printf '[HISTORY]\r\nCount=2147483647\r\n2147483646=/far.PT\r\n0=/a.PT\r\n1=/A.pt\r\n' \
  > "$corpus/fuzz_settings/history-near-2g.INI"

# Listings: runs of blanks that make a backtracking reader slow, names holding control
# characters (NUL, ESC, BEL, DEL, C1 in UTF-8, a turn of writing direction).
mkdir -p "$corpus/fuzz_ftp_listing_controls"
blanks="$(printf '%*s' 3000 '')"
printf -- '-rw-r--r-- 1 u g 5 %sx\r\n04-27-00  12:09%sx\r\n04-27-00  12:09PM 1234%s\r\n' \
  "$blanks" "$blanks" "$blanks" > "$corpus/fuzz_ftp_listing/blanks.txt"
printf -- 'drwxr-xr-x 2 u g 0 Jan 1 2020 nul\0cut\r\n-rw-r--r-- 1 u g 3 Jan 1 2020 esc\033[31m\a\177\r\n-rw-r--r-- 1 u g 3 Jan 1 2020 c1\302\233x \342\200\256txt.exe\r\n04-27-00  12:09PM  <DIR>  tab\tand\rcr\r\n' \
  > "$corpus/fuzz_ftp_listing/controls.txt"
cp "$corpus/fuzz_ftp_listing/"*.txt "$corpus/fuzz_ftp_listing_controls/"
printf '220 \033[2J\033]0;owned\007hi\r\n257 "/\033[31m\0name"\r\n' > "$corpus/fuzz_ftp_reply/controls.txt"

# A progressive JPEG whose one AC scan (an end-of-band run over every block) is repeated
# hundreds of times: each copy costs a pass over the picture.
convert -size 2048x2048 xc:gray50 pgm:- | cjpeg -progressive -quality 75 > "$corpus/many-scans-base.jpg"
python3 - "$corpus/many-scans-base.jpg" "$corpus/fuzz_jpeg/many-scans.jpg" <<'PY'
import sys
jpeg = open(sys.argv[1], 'rb').read()
first = jpeg.index(b'\xff\xda')
second = jpeg.index(b'\xff\xda', first + 2)
end = second + 2
while not (jpeg[end] == 0xff and jpeg[end + 1] != 0 and not 0xd0 <= jpeg[end + 1] <= 0xd7):
    end += 1
scan = jpeg[second:end]
open(sys.argv[2], 'wb').write(jpeg[:end] + scan * 600 + jpeg[end:])
PY
rm "$corpus/many-scans-base.jpg"
