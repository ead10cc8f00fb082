#!/usr/bin/env bash
# Installs what is missing, builds what the program needs (not the tests), and starts Vorlique
# from the build tree's program folder.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/deps.sh"
bash "$here/scripts/build.sh" program_folder
exec "${BUILD_DIR:-$here/build}/program/vorlique" "$@"
