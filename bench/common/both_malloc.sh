#!/bin/sh
# Runs a benchmark twice: with glibc's default malloc, then with freed memory kept, so that
# neither side is charged for first touches of fresh memory. Usage: both_malloc.sh BENCH [ARGS...]
set -e
echo "== default malloc"
env -u GLIBC_TUNABLES "$@"
echo "== freed memory kept"
GLIBC_TUNABLES=glibc.malloc.mmap_max=0:glibc.malloc.trim_threshold=4000000000 "$@"
