#!/bin/sh
# Builds the libFuzzer harnesses of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in a tree of their own, then runs each on its seed corpus for SECONDS
# (default 30), two at a time. Fails when any harness finds a broken property or a sanitizer
# report; the input that did it is kept in the tree's fuzz/fuzz-artifacts/.
set -eu

seconds="${1:-30}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BRIVANTOR_FUZZ_BUILD_DIR:-$root/build-fuzz}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DBRIVANTOR_FUZZ=ON -DBRIVANTOR_FUZZ_SECONDS="$seconds"
cmake --build "$build" -j "$(nproc)"
cd "$build"
exec ctest -L fuzz --output-on-failure -j "$(nproc)"
