#!/bin/bash
# Video to GIF: a 10 s stretch of a generated 720p video made into a GIF by `brivantor-cli gif`,
# against its two jobs run by hand (the FFmpeg frame extraction, then ImageMagick's assembly),
# for several rounds. Target: brivantor-cli's wall time at most 1.1 times the two bare jobs'.
# Both sides run the tools at nice 19 with the idle I/O class, as Brivantor does.
#
# usage: bench/gif_bench.sh [OUT_DIR] [ROUNDS]
#   OUT_DIR  folder holding brivantor-cli (default: the first build*/out beside this folder)
#   ROUNDS   rounds of both runs (default 3); the order alternates from round to round
#
# Then, for the record, the GIF's size and its SSIM against the extracted frames (FFmpeg's ssim
# filter), beside FFmpeg palettegen/paletteuse chains made from the same frames.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out_dir=${1:-$(ls -d "$here"/../build*/out 2>/dev/null | head -n 1)}
rounds=${2:-3}
cli="$out_dir/brivantor-cli"
[ -x "$cli" ] || { echo "brivantor-cli not found in '$out_dir'" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
export TMPDIR="$work/tmp"
mkdir -p "$XDG_DATA_HOME/Brivantor" "$TMPDIR" "$work/Out"
cat > "$XDG_DATA_HOME/Brivantor/Settings.ini" <<INI
[Options]
Out=$work/Out
Update=0
playsound=0
INI

source="$work/source.mp4"
gif_options=(--width 480 --keep-aspect --delay 10 --start 5000 --end 15000)
echo "Making a 20 s 1280x720 source..."
ffmpeg -v error -y -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=20" \
    -c:v libx264 -preset veryfast -g 50 "$source"

now() { date +%s.%N; }

# The two jobs exactly as brivantor-cli runs them, with its private run folder replaced by ours.
bare_gif="$work/bare.gif"
frames="$work/frames"
"$cli" gif --print "${gif_options[@]}" "$source" "$bare_gif" > "$work/jobs.txt"
[ "$(wc -l < "$work/jobs.txt")" -eq 2 ] || { echo "expected 2 jobs:" >&2; cat "$work/jobs.txt" >&2; exit 1; }
sed -e "s|$TMPDIR/Brivantor/gif-XXXXXX/|$frames/|g" "$work/jobs.txt" > "$work/bare.txt"
echo "Jobs:"; cat "$work/bare.txt"

run_bare() {
    rm -rf "$frames" "$bare_gif"
    mkdir -m 700 "$frames"
    local start line
    start=$(now)
    while IFS= read -r line; do
        eval "nice -n 19 ionice -c 3 $line" < /dev/null > /dev/null 2>> "$work/bare.log"
    done < "$work/bare.txt"
    bare_wall=$(echo "$(now) - $start" | bc -l)
    [ -s "$bare_gif" ] || { echo "the bare jobs made no GIF" >&2; exit 1; }
}

run_brivantor() {
    rm -f "$work/brivantor.gif"
    local start
    start=$(now)
    "$cli" gif "${gif_options[@]}" "$source" "$work/brivantor.gif" > "$work/cli.log" 2>&1 ||
        { echo "brivantor-cli gif failed:" >&2; cat "$work/cli.log" >&2; exit 1; }
    b_wall=$(echo "$(now) - $start" | bc -l)
    [ -s "$work/brivantor.gif" ] || { echo "brivantor-cli made no GIF" >&2; exit 1; }
}

printf '%-6s %11s %11s %8s\n' round brivantor "bare jobs" ratio
sum_ratio=0
for round in $(seq 1 "$rounds"); do
    if [ $((round % 2)) -eq 1 ]; then run_brivantor; run_bare; else run_bare; run_brivantor; fi
    ratio=$(echo "$b_wall / $bare_wall" | bc -l)
    printf '%-6s %10.2fs %10.2fs %8.3f\n' "$round" "$b_wall" "$bare_wall" "$ratio"
    sum_ratio=$(echo "$sum_ratio + $ratio" | bc -l)
done
printf 'mean wall ratio %.3f (target <= 1.1)\n' "$(echo "$sum_ratio / $rounds" | bc -l)"

# SSIM of a GIF against the extracted frames, both as RGB, frame by frame at 10 frames a second.
ssim() {
    ffmpeg -hide_banner -i "$1" -framerate 10 -i "$frames/%05d.png" \
        -lavfi "[0:v]format=rgb24[a];[1:v]format=rgb24[b];[a][b]ssim" -f null - 2>&1 |
        grep -o 'All:[0-9.]*' | cut -d: -f2
}

# The chains' times start from the extracted frames and run at normal priority; brivantor-cli's
# includes the extraction.
frame_count=$(ls "$frames" | wc -l)
gif_frames=$(identify -format '%T\n' "$work/brivantor.gif" | wc -l)
echo
echo "$frame_count frames of $(identify -format '%wx%h' "$frames/00001.png"); the GIF has $gif_frames frames"
printf '%-52s %10s %8s %8s\n' "GIF" "bytes" "SSIM" "time"
printf '%-52s %10d %8s %7.2fs\n' "brivantor-cli gif (ImageMagick, 32 colours)" \
    "$(stat -c %s "$work/brivantor.gif")" "$(ssim "$work/brivantor.gif")" "$b_wall"
for chain in "max_colors=32:dither=none" "max_colors=32:dither=sierra2_4a" \
    "max_colors=256:dither=sierra2_4a"; do
    colours=${chain%%:*}
    dither=${chain#*:}
    start=$(now)
    ffmpeg -v error -y -framerate 10 -i "$frames/%05d.png" \
        -vf "split[a][b];[a]palettegen=$colours[p];[b][p]paletteuse=$dither" "$work/palette.gif"
    took=$(echo "$(now) - $start" | bc -l)
    printf '%-52s %10d %8s %7.2fs\n' "palettegen $colours, paletteuse $dither" \
        "$(stat -c %s "$work/palette.gif")" "$(ssim "$work/palette.gif")" "$took"
done
uptime
