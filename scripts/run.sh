#!/usr/bin/env bash
# Installs what is missing, builds Quillory, and builds the sample book into a web site with
# quillory-build. The output goes to build/sample-site (or $QUILLORY_BUILD_DIR/sample-site).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUILLORY_BUILD_DIR:-$here/build}"
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"
book="$here/examples/sample-book/Quillory Sample Book.zo5i"
"$build/bin/quillory-build" --target "${QUILLORY_TARGET:-web}" --library "$here/examples/sample-book" \
    --dest "$build/sample-site" --yes "$book"
echo "Open $build/sample-site in a web browser to read the built help."
