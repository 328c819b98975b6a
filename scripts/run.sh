#!/usr/bin/env bash
# Installs what is missing and builds Quillory. The window and the book build are not there
# yet; see the README.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"
echo "Quillory's libraries are built in ${QUILLORY_BUILD_DIR:-$here/build}."
echo "Building a book (quillory-build) and the application window are not written yet."
