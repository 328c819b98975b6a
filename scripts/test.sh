#!/usr/bin/env bash
# Installs what is missing, builds, runs each fuzz target briefly, and runs every test.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUILLORY_BUILD_DIR:-$here/build}"
bash "$here/scripts/install-deps.sh"

# The tree follows .clang-format, as the pinned clang-format 14 reads it.
find "$here/src" "$here/tests" "$here/bench" "$here/fuzz" \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format-14 --dry-run -Werror

# Layering and naming rules, checked before the build. Each rule shows the offending lines with
# their files, and fails the run.
broken=0
refuse() { # refuse WHAT LINES
  if [ -n "$2" ]; then
    printf '%s:\n%s\n' "$1" "${2//$here\//}" >&2
    broken=1
  fi
}
# Questions go through UserPrompts; only its dialogs in src/ui (and their tests) call the static helpers.
refuse "AlertAskConfirmMethods is called outside src/ui" "$(
  grep -rn 'AlertAskConfirmMethods::' "$here/src" "$here/tests" "$here/bench" "$here/fuzz" --include='*.cpp' --include='*.h' |
    grep -vE "^$here/(src|tests)/ui/" || true
)"
# An area of src/windows reaches another only through the host interfaces in src/ui.
refuse "A window area includes a header of another area" "$(
  for area in "$here"/src/windows/*/; do
    grep -rnE '#include "(windows/|\.\./)' "$area" | grep -vF "#include \"windows/$(basename "$area")/" || true
  done
)"
# Menu commands are named through src/ui/MenuCommands.h; captions and accessible names may spell one.
refuse "A menu command name is spelled outside src/ui/MenuCommands.h and the menu description" "$(
  grep -oE '(Item|Menu|Separator|ArrayItem)\("[A-Za-z0-9]+"' "$here/src/ui/MenuDescription.cpp" | sed 's/^[A-Za-z]*(//' |
    sort -u | grep -rnF -f - "$here/src" --include='*.cpp' --include='*.h' |
    grep -vE "^$here/src/ui/(MenuCommands\.h|MenuDescription\.cpp):" | grep -vE '(setAccessibleName|setText|addItem)\(' || true
)"
# The desktop entry and the software-centre description, as the desktops and software centres read them.
desktop="$here/resources/desktop"
refuse "The desktop entry does not validate" "$(desktop-file-validate "$desktop/org.quillory.Quillory.desktop" 2>&1)"
metainfo_report="$(appstreamcli validate --no-net --strict --no-color "$desktop/org.quillory.Quillory.metainfo.xml" 2>&1)" ||
  refuse "The metainfo does not validate" "$metainfo_report"
[ "$broken" = 0 ] || exit 1

bash "$here/scripts/build.sh"

# Each fuzz target briefly over its corpus, when clang and its fuzzer runtime are installed.
if command -v clang++ >/dev/null && ls "$(clang++ -print-runtime-dir 2>/dev/null)"/libclang_rt.fuzzer-*.a >/dev/null 2>&1; then
  bash "$here/scripts/fuzz.sh" "${QUILLORY_FUZZ_SECONDS:-20}"
else
  echo "Skipping the fuzz targets: clang with libFuzzer (libclang-rt) is not installed."
fi

cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
