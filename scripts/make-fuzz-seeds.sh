#!/bin/sh
# Writes the seed corpora of fuzz/corpus/ from real runs of FFmpeg, MEncoder, MPlayer and our own
# programs on small lavfi clips made with the tests' recipes. Needs the normal build
# (sh scripts/build.sh) for brivantor-cli, brivantor-mp4mux and the branding files.
# Run it again after a tool upgrade and commit what changed. The Settings.ini seeds of
# settings_store and ini_file are files the program saved; this script leaves them as they are.
set -eu

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BRIVANTOR_BUILD_DIR:-$root/build}"
out="$build/out"
corpus="$root/fuzz/corpus"
# A fixed folder, so the paths inside the seeds stay the same from one run to the next.
work="${TMPDIR:-/tmp}/brivantor-fuzz-seeds"
rm -rf "$work"
mkdir -p "$work/clips" "$work/home/.local/share" "$work/home/Documents" "$work/tmp"
trap 'rm -rf "$work"' EXIT

for program in brivantor-cli brivantor-mp4mux vcinfo.dll; do
    [ -e "$out/$program" ] || { echo "missing $out/$program: build first" >&2; exit 1; }
done

for harness in argument_line branding console_cut download_chain dvd_identify dvd_rip_line \
    list_file mux_arguments mux_timing player_output probe_output profile progress_line thumbnail; do
    rm -rf "${corpus:?}/$harness"
done

# seed HARNESS NAME: the seed's bytes come from standard input.
seed() {
    mkdir -p "$corpus/$1"
    cat > "$corpus/$1/$2"
}

ff() {
    ffmpeg -hide_banner -loglevel error -y "$@"
}

# Everything a tool prints, standard error included, whatever its exit code.
capture() {
    "$@" 2>&1 || true
}

clips="$work/clips"
cd "$clips"

# The clips of the tests: video with a tone, two audio tracks with languages and a subtitle,
# audio only, an elementary stream, raw H.264 with B-frames and ADTS audio for the muxer.
ff -f lavfi -i testsrc=size=160x120:rate=25:duration=2.00 \
    -f lavfi -i sine=frequency=440:duration=2.00 -shortest clip.mp4
printf '1\n00:00:00,000 --> 00:00:01,000\nHi\n\n' > embedded-source.srt
ff -f lavfi -i testsrc=size=96x64:rate=10:duration=2 -f lavfi -i sine=frequency=440:duration=2 \
    -f lavfi -i sine=frequency=660:duration=2 -i embedded-source.srt \
    -map 0 -map 1 -map 2 -map 3 -c:s srt -metadata:s:s:0 language=eng \
    -c:v mpeg4 -c:a aac -metadata:s:a:0 language=eng -metadata:s:a:1 language=ger two-audio.mkv
ff -f lavfi -i sine=frequency=440:duration=2 -c:a libmp3lame audio-only.mp3
ff -f lavfi -i testsrc=size=96x64:rate=25:duration=1 elementary.m2v
ff -f lavfi -i testsrc2=size=128x96:rate=30:duration=2 -c:v libx264 \
    -x264-params bframes=3:b-adapt=0:keyint=15 -f h264 raw.h264
ff -f lavfi -i sine=duration=2 -c:a aac -f adts audio.aac
# A comment tag of two plain lines, which both tools print as it is stored.
ff -f lavfi -i testsrc=size=96x64:rate=10:duration=1 -f lavfi -i sine=duration=1 -shortest \
    -c:v mpeg4 -c:a aac -metadata comment="$(printf 'Recorded at home\nsecond line')" tagged.mkv

# Probe output: FFmpeg's stream list, a NUL, MPlayer's identify lines (as the probe runs them).
probe() {
    capture ffmpeg -y -i "$1"
    printf '\0'
    capture mplayer -identify -frames 0 -vo null -ao null "$1"
}
for clip in clip.mp4 two-audio.mkv audio-only.mp3 elementary.m2v; do
    probe "$clip" | seed probe_output "${clip%.*}"
done
{ probe tagged.mkv; printf '\0'; printf 'A plain comment\nof two lines'; } | seed probe_output tagged

# DVD identify output: the described title's number as one byte, then what MPlayer printed when
# the DVD tests' disc was read (tests/data/dvd holds the runs, captured with the reader's lines).
for run in count:1 title1:1 title2:2 title3:3 title5-missing:5 no-disc:1; do
    name="${run%:*}"
    { printf "\\$(printf '%03o' "${run#*:}")"; cat "$root/tests/data/dvd/identify-$name.txt"; } |
        seed dvd_identify "$name"
done

# Rip lines: the described title's number, a byte choosing the settings, then the same runs; one
# of them as a hostile disc prints it (a language of ": ", chapter starts that do not rise).
for run in title1:1 title2:2 title3:3; do
    name="${run%:*}"
    title="\\$(printf '%03o' "${run#*:}")"
    { printf "$title\\000"; cat "$root/tests/data/dvd/identify-$name.txt"; } | seed dvd_rip_line "$name"
    { printf "$title\\027"; cat "$root/tests/data/dvd/identify-$name.txt"; } |
        seed dvd_rip_line "$name-two-pass-mkv"
done
{ printf '\001\020'; LC_ALL=C sed -e 's/language: en aid: 128\./language: :  aid: 128./' \
    -e 's/^CHAPTERS: 00:00:00.000,00:00:01.000,00:00:02.000,/CHAPTERS: 00:00:00.000,00:00:02.000,00:00:01.000,/' \
    "$root/tests/data/dvd/identify-title1.txt"; } | seed dvd_rip_line title1-hostile

# Player output: MPlayer's standard output as the preview runs it, then a NUL and the tag values
# the harness prints in a clip-information block (separated by 0x01). One clip carries a title tag
# holding an answer and a status line, one is tagged but cannot be played (no decoder for its
# sound), one answers property queries.
hostile="$(printf 'x\nANS_time_pos=1e300\nA:   5.3 V:   5.3 A-V:  0.000 ct:  0.000')"
player() {
    capture mplayer -slave -noquiet -identify -vo null -ao null -nolirc "$@" 2>/dev/null
}
ff -f lavfi -i testsrc=size=64x48:rate=10:duration=1 -f lavfi -i sine=duration=1 \
    -metadata title="$hostile" -c:v mpeg4 -c:a mp2 player-tagged.avi
{ player player-tagged.avi < /dev/null; printf '\0%s\1Lavf' "$hostile"; } |
    seed player_output tagged-avi
ff -f lavfi -i sine=duration=1 -metadata title="$hostile" -c:a pcm_s16le player-sound.mov
LC_ALL=C sed 's/sowt/ZZZZ/' player-sound.mov > player-unplayable.mov
{ player player-unplayable.mov < /dev/null; printf '\0%s' "$hostile"; } |
    seed player_output unplayable-tagged
player audio-only.mp3 < /dev/null | head -c 3000 | seed player_output audio-only
ff -f lavfi -i testsrc=size=64x48:rate=10:duration=3 -c:v mpeg4 player-video.avi
printf 'pausing_keep_force get_property time_pos\npausing_keep_force get_property volume\npause\npausing_keep_force get_property time_pos\nseek 2 2\npausing_keep_force get_property time_pos\nquit\n' |
    player player-video.avi | seed player_output answers-video-only

# Console output, status lines with "\r" included, of the tools the runners read.
capture ffmpeg -y -i clip.mp4 -c:v mpeg4 -c:a mp2 encoded.avi > ffmpeg.out
capture mencoder clip.mp4 -ovc lavc -oac mp3lame -o encoded-mencoder.avi > mencoder.out
capture mplayer -identify -frames 0 -vo null -ao null two-audio.mkv > mplayer.out
capture "$out/brivantor-mp4mux" -add raw.h264:fps=30 -add audio.aac -new muxed.mp4 > mp4mux.out
for tool in ffmpeg mencoder mplayer mp4mux; do
    seed console_cut "$tool" < "$tool.out"
done

# Progress lines: a few status lines of each tool, one a seed.
status_lines() {
    tr '\r' '\n' < "$1" | grep -a "$2" | sed -n '1p;$p'
}
n=0
for pair in "ffmpeg.out time=" "mencoder.out Pos:" "mp4mux.out ISO File Writing"; do
    file="${pair%% *}"
    pattern="${pair#* }"
    status_lines "$file" "$pattern" | while IFS= read -r line; do
        n=$((n + 1))
        printf '%s' "$line" | seed progress_line "${file%.out}-$n"
    done
done

# Command lines the converter builds for the clip, as brivantor-cli prints them: with the saved
# settings of the settings_store seed "changed" (FFmpeg, H.264 in MP4, two passes, crop, volume),
# with built-in profiles, and with a MEncoder MP4 user profile so the muxing step is among them.
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_DOCUMENTS_DIR="$work/home/Documents"
export TMPDIR="$work/tmp"
mkdir -p "$XDG_DATA_HOME/Brivantor"
cp "$corpus/settings_store/changed" "$XDG_DATA_HOME/Brivantor/Settings.ini"
sed 's/^Container=0/Container=2/' "$out/Profiles/Xvid AVI.pdo" \
    > "$XDG_DATA_HOME/Brivantor/[User] Xvid MP4.pdo"
n=0
for profile in "" "Xvid AVI" "MP3 Audio Only" "FLAC Audio Only" "VP8 WebM 720p" "[User] Xvid MP4"; do
    if [ -n "$profile" ]; then
        set -- --profile "$profile"
    else
        set --
    fi
    capture "$out/brivantor-cli" commands --yes "$@" "$clips/clip.mp4" | grep '^"' > commands.txt ||
        true
    while IFS= read -r line; do
        n=$((n + 1))
        printf '%s' "$line" | seed argument_line "command-$n"
        case "$line" in
        *" -add "*) printf '%s' "${line#*\" }" | seed mux_arguments "converter-$n" ;;
        esac
    done < commands.txt
done
printf ' -add "%s:fps=30" -add "%s" -new "%s"' "$clips/raw.h264" "$clips/audio.aac" \
    "$clips/muxed.mp4" | seed mux_arguments raw-video-rate

# Raw video timing: the frames of the B-frame clip in decoding order, keyed by their picture order
# within each IDR run, three bytes a frame (flags, 16-bit key) as the harness reads them.
ff -i raw.h264 -c copy raw.mp4
ffprobe -v error -select_streams v -show_entries packet=pts,duration,flags -of csv=p=0 raw.mp4 |
    python3 -c '
import struct, sys
frames, run_start = [], 0
for line in sys.stdin:
    pts, duration, flags = line.strip().split(",")[:3]
    key = int(pts) // int(duration)
    if "K" in flags:
        run_start = key
    frames.append(struct.pack("<Bh", 1 | (2 if "K" in flags else 0), key - run_start))
sys.stdout.buffer.write(b"".join(frames))
' | seed mux_timing x264-bframes

# Download chains: what yt-dlp printed for the link queries of the downloader tests' pages
# (tests/data/ytdl, captured from the tests' server on 127.0.0.1), one page a seed: the chosen
# format and subtitle as two bytes, then the format, file-name and subtitle outputs joined by NULs.
ytdl="$root/tests/data/ytdl"
chain_seed() {
    { printf "$2"; cat "$ytdl/formats-$1.txt"; printf '\0'; cat "$ytdl/filename-$1.txt"
      printf '\0'; cat "$ytdl/subtitles-$1.txt"; } | seed download_chain "$3"
}
for page in one-page clip-direct two-page subs-page dash-mp4 dash-webm hls hostile-redirect; do
    chain_seed "$page" '\377\376' "$page"
done
chain_seed dash-mp4 '\000\000' dash-mp4-audio
chain_seed one-page '\000\001' one-page-soundcloud

# Files the program reads: the built-in profiles, the branding file in both forms, list files.
for profile in "Xvid AVI" "H.264 MP4 720p" "MPEG-2 DVD PAL" "VP8 WebM 720p"; do
    seed profile "$(echo "$profile" | tr ' .' '--')" < "$out/Profiles/$profile.pdo"
done
seed branding plain < "$build/data/branding.ini"
seed branding scrambled < "$out/vcinfo.dll"
for clip in clip.mp4 two-audio.mkv audio-only.mp3; do echo "$clips/$clip"; done |
    seed list_file sources
printf '%s\r\n%s\r\n' "$clips/clip.mp4" "$clips/two-audio.mkv" | seed list_file sources-crlf
printf '%s\n%s\n' "$clips/clip.ogg" "$clips/clip_temp.ogg" | seed list_file rename

# Thumbnails as sites serve them: JPEGs of the usual layouts (4:2:0, 4:4:4, grey, progressive,
# restart markers), a tall strip, and the other signatures the type test knows.
ff -f lavfi -i testsrc=size=64x36 -frames:v 1 thumb-420.jpg
ff -f lavfi -i testsrc=size=48x48 -frames:v 1 -pix_fmt yuvj444p thumb-444.jpg
ff -f lavfi -i testsrc=size=40x30 -frames:v 1 -pix_fmt gray thumb-grey.jpg
convert thumb-420.jpg -interlace Plane thumb-progressive.jpg
convert thumb-420.jpg -define jpeg:restart-interval=1 thumb-restart.jpg
ff -f lavfi -i color=black:size=4x2000 -frames:v 1 thumb-strip.jpg
ff -f lavfi -i testsrc=size=32x24 -frames:v 1 thumb.png
ff -f lavfi -i testsrc=size=32x24 -frames:v 1 thumb.gif
for picture in thumb-420.jpg thumb-444.jpg thumb-grey.jpg thumb-progressive.jpg \
    thumb-restart.jpg thumb-strip.jpg thumb.png thumb.gif; do
    seed thumbnail "$picture" < "$picture"
done
