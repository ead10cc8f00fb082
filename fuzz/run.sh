#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer stopping
# at its first report) and runs each for a bounded time, at most FUZZ_JOBS (2) at once, under nice.
# Not part of the normal build or CI.
#   fuzz/run.sh [seconds per target, 600] [target...]     targets: picture insert marks
# Output under FUZZ_DIR (build-fuzz): corpus/<target>, crashes/, <target>.log. A crash, leak,
# timeout or allocation over the limit is saved in crashes/ and makes the script fail; such an
# input belongs in tests/platform/imaging/hostile/ with a test.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
out="${FUZZ_DIR:-$root/build-fuzz}"
seconds="${1:-600}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(picture insert marks)
jobs="${FUZZ_JOBS:-2}"
# The largest accepted picture decodes into 600 MB; anything above this limit is a fault.
malloc_limit_mb="${FUZZ_MALLOC_MB:-1024}"

mkdir -p "$out/obj" "$out/crashes"
cxx="${CXX_FUZZ:-clang++}"
read -r -a qt <<<"$(pkg-config --cflags Qt6Gui libtiff-4 libjpeg libturbojpeg)"
read -r -a libs <<<"$(pkg-config --libs Qt6Gui libtiff-4 libjpeg libturbojpeg)"
common=(-std=c++20 -g -O1 -fPIC -fno-omit-frame-pointer -fno-sanitize-recover=undefined "${qt[@]}" -I"$root/src"
        -I"$root/tests/platform/imaging")

objects=()
for src in ImageError JpegCodec JpegTransform TiffSupport PictureFile PictureTurn AnnotationMarks PageTiffWriter PageOperations; do
    obj="$out/obj/$src.o"
    if [ ! -f "$obj" ] || [ "$root/src/platform/imaging/$src.cpp" -nt "$obj" ]; then
        nice -n 10 "$cxx" "${common[@]}" -fsanitize=fuzzer-no-link,address,undefined -c "$root/src/platform/imaging/$src.cpp" -o "$obj"
    fi
    objects+=("$obj")
done
for t in "${targets[@]}"; do
    nice -n 10 "$cxx" "${common[@]}" -fsanitize=fuzzer,address,undefined "$here/fuzz_$t.cpp" "${objects[@]}" "${libs[@]}" -o "$out/fuzz_$t"
done
nice -n 10 "$cxx" "${common[@]}" -fsanitize=address,undefined "$here/make_seeds.cpp" "$root/tests/platform/imaging/TiffFixtures.cpp" \
    "${objects[@]}" "${libs[@]}" -fsanitize=fuzzer-no-link -o "$out/make_seeds"
rm -rf "$out/seeds"
QT_QPA_PLATFORM=offscreen "$out/make_seeds" "$out/seeds"

run_one() {
    local t="$1"
    mkdir -p "$out/corpus/$t"
    set +e
    LSAN_OPTIONS="suppressions=$here/lsan.supp" QT_LOGGING_RULES="qt.gui.imageio=false" \
        QT_QPA_PLATFORM=offscreen nice -n 10 "$out/fuzz_$t" -max_total_time="$seconds" -timeout=60 \
        -rss_limit_mb=3072 -malloc_limit_mb="$malloc_limit_mb" -print_final_stats=1 \
        -artifact_prefix="$out/crashes/$t-" "$out/corpus/$t" "$out/seeds/$t" "$here/regressions/$t" >"$out/$t.log" 2>&1
    local rc=$?
    set -e
    local runs size
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$t.log" | grep -o '[0-9]*$' || echo "?")
    size=$(find "$out/corpus/$t" -type f | wc -l)
    echo "$t: ${seconds}s, $runs executions, corpus $size files ($(du -sh "$out/corpus/$t" | cut -f1)), exit $rc"
    return $rc
}
export -f run_one
export out seconds here malloc_limit_mb
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$1"' _ {}
