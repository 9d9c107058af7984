#!/bin/sh
# Downloader benchmarks against a local media server (nothing leaves 127.0.0.1).
#   sh bench/downloader_bench.sh [BUILD_DIR] [SECONDS]
# 1. A batch add of 10 links, the queries of each link side by side, against the same queries
#    one after another (target: at least 1.8 times faster, same results).
# 2. Eight downloads of a SECONDS-long clip (default 120) from the throttled path at once
#    (target: aggregate at least 0.9 x 8 x the per-connection limit; our own CPU at most 2 % of
#    one core). Each download first spends a second or two of CPU in the download tool before
#    its first byte, eight at once on few cores several seconds: a short clip measures that
#    start-up more than the transfers.
# Run it on a quiet machine: the download tool runs at idle priority, so any other load delays
# its start-up and the figures with it.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
seconds="${2:-120}"
rate=102400
echo "load average: $(cut -d ' ' -f 1-3 /proc/loadavg) on $(nproc) cores"
work="$(mktemp -d)"
trap 'kill "$server" 2>/dev/null; rm -rf "$work"' EXIT INT TERM
media="$work/media"
mkdir -p "$media/slow"
ffmpeg -v error -y -f lavfi -i testsrc=size=320x240:rate=25:duration=2 -f lavfi \
    -i sine=duration=2 -c:v libx264 -preset ultrafast -c:a aac -shortest "$media/clip.mp4"
ffmpeg -v error -y -f lavfi -i "testsrc=size=320x240:rate=25:duration=$seconds" -f lavfi \
    -i "sine=duration=$seconds" -c:v libx264 -preset ultrafast -b:v 300k -c:a aac -shortest \
    "$media/long.mp4"
printf '<html><head><title>Clip</title></head><body><video src="/clip.mp4"></video></body></html>\n' \
    > "$media/page.html"
for i in 1 2 3 4 5 6 7 8; do
    printf '<html><head><title>Slow %s</title></head><body><video src="/slow/long.mp4"></video></body></html>\n' \
        "$i" > "$media/slow$i.html"
done
python3 "$root/tests/support/media_server.py" "$media" "$rate" > "$work/port" &
server=$!
while [ ! -s "$work/port" ]; do sleep 0.1; done
base="http://127.0.0.1:$(head -n 1 "$work/port")"
links=""
for i in 1 2 3 4 5 6 7 8 9 10; do links="$links $base/page.html?n=$i"; done
"$build/bench/downloader_bench" inspect "$build/out" $links
slow=""
for i in 1 2 3 4 5 6 7 8; do slow="$slow $base/slow$i.html"; done
echo "clip of $seconds s, $(wc -c < "$media/long.mp4") bytes; per-connection limit $rate bytes/s"
"$build/bench/downloader_bench" download "$build/out" "$rate" $slow
echo "load average: $(cut -d ' ' -f 1-3 /proc/loadavg)"
