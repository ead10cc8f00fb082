#!/bin/sh
# Runs a benchmark twice: with glibc's default malloc, then with freed memory kept, so that
# neither side is charged for first touches of fresh memory. Usage: both_malloc.sh BENCH [ARGS...]
# Exits non-zero when either run missed a target.
echo "== default malloc"
env -u GLIBC_TUNABLES "$@"
first=$?
echo "== freed memory kept"
GLIBC_TUNABLES=glibc.malloc.mmap_max=0:glibc.malloc.trim_threshold=4000000000 "$@"
second=$?
[ "$first" -eq 0 ] && [ "$second" -eq 0 ]
