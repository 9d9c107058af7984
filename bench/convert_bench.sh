#!/bin/bash
# Conversion overhead: 16 generated clips converted with 2 processes by `brivantor-cli convert`,
# against GNU parallel running the same exported command lines with -j 2, for several rounds.
#
# usage: bench/convert_bench.sh [OUT_DIR] [ROUNDS]
#   OUT_DIR  folder holding brivantor-cli (default: the first build*/out beside this folder)
#   ROUNDS   rounds of both runs (default 3); the order alternates from round to round
#
# Reports per round the wall time of each and their ratio; the run phase of brivantor-cli (from
# the start of its runners to its exit, after probing the sources and building the jobs) and its
# ratio to parallel; and the CPU time brivantor-cli itself spends (its tools excluded) per job,
# over the whole command and over the run phase. Both sides run their encoders at nice 19 with
# the idle I/O class, as Brivantor does.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out_dir=${1:-$(ls -d "$here"/../build*/out 2>/dev/null | head -n 1)}
rounds=${2:-3}
cli="$out_dir/brivantor-cli"
clips=16
[ -x "$cli" ] || { echo "brivantor-cli not found in '$out_dir'" >&2; exit 2; }
command -v parallel > /dev/null || { echo "GNU parallel is needed (apt-get install parallel)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
export TMPDIR="$work/tmp"
mkdir -p "$XDG_DATA_HOME/Brivantor" "$TMPDIR" "$work/clips" "$work/Out"
# FFmpeg, MPEG-4 video, Mp3 audio, AVI, two processes, no sound.
cat > "$XDG_DATA_HOME/Brivantor/Settings.ini" <<INI
[Options]
Encoder=1
VEncoder=3
AEncoder=1
Container=0
Sub=0
Out=$work/Out
ProcessNumber=1
Update=0
playsound=0
INI

echo "Making $clips clips..."
for i in $(seq -w 1 $clips); do
    ffmpeg -loglevel error -f lavfi -i "testsrc=size=480x270:rate=25:duration=8" \
        -f lavfi -i "sine=frequency=$((300 + 10#$i * 20)):duration=8" -shortest \
        -c:v libx264 -preset ultrafast -c:a aac "$work/clips/clip$i.mp4"
done
sources=("$work"/clips/*.mp4)

# The exported command lines, one job a line.
"$cli" commands --script "$work/batch.sh" "${sources[@]}" > /dev/null
grep -v -e '^#' "$work/batch.sh" | sed 's/^/nice -n 19 ionice -c 3 /' > "$work/jobs.txt"
[ "$(wc -l < "$work/jobs.txt")" -eq "$clips" ] || { echo "expected $clips jobs" >&2; exit 1; }

clk_tck=$(getconf CLK_TCK)
now() { date +%s.%N; }

# CPU ticks (user + system) of a process itself, 0 once it is gone.
self_ticks() {
    local stat
    if ! { read -r stat < "/proc/$1/stat"; } 2> /dev/null; then echo 0; return; fi
    stat=${stat##*) }
    local fields=($stat)
    echo $((fields[11] + fields[12]))
}

# Runs the conversion, reading its output as it comes: the line that starts the runners marks
# the start of the run phase (the sources have been probed and the jobs built), and every line
# samples the CPU time of brivantor-cli itself; the last lines come at the very end.
run_brivantor() {
    rm -rf "$work/Out"/* "$work/fifo"
    mkfifo "$work/fifo"
    local start end pid line ticks last=0 at_encode=-1 encode_start=""
    start=$(now)
    "$cli" convert "${sources[@]}" > "$work/fifo" 2>&1 &
    pid=$!
    : > "$work/convert.log"
    while IFS= read -r line; do
        ticks=$(self_ticks "$pid")
        [ "$ticks" -gt 0 ] && last=$ticks
        if [ -z "$encode_start" ] && [[ "$line" == *"Starting process 0 with"* ]]; then
            encode_start=$(now)
            at_encode=$last
        fi
        printf '%s\n' "$line" >> "$work/convert.log"
    done < "$work/fifo"
    wait "$pid" || { echo "brivantor-cli convert failed:" >&2; cat "$work/convert.log" >&2; exit 1; }
    end=$(now)
    b_wall=$(echo "$end - $start" | bc -l)
    b_run_wall=$(echo "$end - $encode_start" | bc -l)
    b_cpu_job=$(echo "$last / $clk_tck / $clips" | bc -l)
    b_run_cpu_job=$(echo "($last - $at_encode) / $clk_tck / $clips" | bc -l)
    [ "$(find "$work/Out" -type f -size +0 | wc -l)" -eq "$clips" ] || { echo "missing outputs" >&2; exit 1; }
}

run_parallel() {
    rm -rf "$work/Out"/*
    mkdir -p "$(dirname "$(grep -o "$work/Out/[^']*" "$work/jobs.txt" | head -n 1)")"
    local start end
    start=$(now)
    parallel -j 2 < "$work/jobs.txt" > "$work/parallel.log" 2>&1
    end=$(now)
    p_wall=$(echo "$end - $start" | bc -l)
    [ "$(find "$work/Out" -type f -size +0 | wc -l)" -eq "$clips" ] || { echo "parallel: missing outputs" >&2; exit 1; }
}

start=$(now); parallel -j 2 true ::: 1 2; echo "GNU parallel's own start and end: $(echo "$(now) - $start" | bc -l | cut -c1-5) s"
printf '%-6s %10s %10s %8s %12s %10s %14s %14s\n' round brivantor parallel ratio "run phase" "run ratio" "cpu/job (ms)" "run cpu/job"
sum_ratio=0; sum_run_ratio=0; sum_cpu=0; sum_run_cpu=0
for round in $(seq 1 "$rounds"); do
    if [ $((round % 2)) -eq 1 ]; then run_brivantor; run_parallel; else run_parallel; run_brivantor; fi
    ratio=$(echo "$b_wall / $p_wall" | bc -l)
    run_ratio=$(echo "$b_run_wall / $p_wall" | bc -l)
    printf '%-6s %9.2fs %9.2fs %8.3f %11.2fs %10.3f %14.1f %14.1f\n' "$round" "$b_wall" "$p_wall" \
        "$ratio" "$b_run_wall" "$run_ratio" "$(echo "$b_cpu_job * 1000" | bc -l)" \
        "$(echo "$b_run_cpu_job * 1000" | bc -l)"
    sum_ratio=$(echo "$sum_ratio + $ratio" | bc -l)
    sum_run_ratio=$(echo "$sum_run_ratio + $run_ratio" | bc -l)
    sum_cpu=$(echo "$sum_cpu + $b_cpu_job" | bc -l)
    sum_run_cpu=$(echo "$sum_run_cpu + $b_run_cpu_job" | bc -l)
done
printf 'mean   wall ratio %.3f, run-phase ratio %.3f, brivantor-cli CPU per job %.1f ms (run phase %.1f ms)\n' \
    "$(echo "$sum_ratio / $rounds" | bc -l)" "$(echo "$sum_run_ratio / $rounds" | bc -l)" \
    "$(echo "$sum_cpu / $rounds * 1000" | bc -l)" "$(echo "$sum_run_cpu / $rounds * 1000" | bc -l)"
uptime
