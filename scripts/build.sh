#!/bin/sh
# Installs what is missing, builds, then starts Brivantor ("start") or runs every test and every
# fuzzing harness for 10 seconds ("test").
set -eu

mode="${1:-start}"
[ "$#" -gt 0 ] && shift
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BRIVANTOR_BUILD_DIR:-$root/build}"

packages="cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-multimedia-dev
libmediainfo-dev libzip-dev libfontconfig-dev libavformat-dev libavcodec-dev libavutil-dev libswscale-dev
googletest libgtest-dev ffmpeg mplayer mencoder imagemagick yt-dlp dvdauthor xvfb xauth dbus-daemon
trayer xdotool desktop-file-utils python3 clang-format fonts-dejavu-core clang libclang-rt-14-dev"

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
if [ -n "$missing" ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing:$missing"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends $missing
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$(nproc)"

case "$mode" in
start)
    exec "$build/out/brivantor" "$@" ;;
test)
    status=0
    # One test more than cores: many tests spend part of their time waiting on a tool or a timer.
    (cd "$build" && ctest --output-on-failure -j "$(($(nproc) + 1))") || status=$?
    sh "$root/scripts/fuzz.sh" 10 || status=$?
    exit "$status" ;;
*)
    echo "usage: $0 start|test" >&2
    exit 2 ;;
esac
