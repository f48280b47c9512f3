#!/usr/bin/env bash
# The README shows the installer's main menu, its install log and the path marking screen as
# text. This makes them afresh from the demo package with key scripts and the installer's own
# --screen, and fails when the README's copy differs, so that the pictures cannot drift from
# the program. With --write it puts the fresh ones into the README instead (`make screens`).
# In the README each picture is a ```text block right under a line <!-- screen NAME -->.
# Usage: readme_screens.sh BUILD_DIR [--write]. Exit 0 the same (or written), 1 differs.
set -euo pipefail

build=$(cd "${1:?usage: readme_screens.sh BUILD_DIR [--write]}" && pwd)
mode=${2:-check}
readme=$(cd "$(dirname "$0")/.." && pwd)/README.md

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each picture: its name, the keys that lead to it, and which screen file holds it. `shot`
# is the first {Shot}; `end` is the screen at the program's end.
names=(main-menu install-log marking)
declare -A keys=(
  [main-menu]='{Shot}d'
  # A plain installation into C:\QVR, no path marked; the log is what the page shows while
  # the main program runs, and the stand-in for it ends the installer there (see end.sh).
  [install-log]='aync:\qvr{Enter}yq'
  # C:\QVR marked, then made the default upload and download path.
  [marking]='aync:\qvr{Enter}y{Down}m{Up}du{Shot}qnd'
)
declare -A picture=([main-menu]=shot [install-log]=end [marking]=shot)
declare -A run_with=([main-menu]=true [install-log]="$work/end.sh" [marking]=true)
# How each run ends: quit from the main menu, or SIGTERM (143) for the install log.
declare -A status=([main-menu]=0 [install-log]=143 [marking]=0)

# The main program's stand-in for the install log: it ends the installer with SIGTERM, which
# waits for it and then writes its screen as the page stands, the log still on it.
printf '#!/bin/sh\nkill -TERM "$PPID"\n' >"$work/end.sh"
chmod +x "$work/end.sh"

capture() {  # capture NAME: the picture, in $work/NAME.txt
  local name=$1 package="$work/$1"
  "$build/qvrtool" demo "$package" >/dev/null
  # The package's own installer, started in its folder as `make demo` starts it.
  local code=0
  (cd "$package" && PATH="$build:$PATH" ./QVRINST.EXE --keys "${keys[$name]}" --run-with "${run_with[$name]}" \
     --screen "$work/$name.screen" >"$work/$name.out" 2>&1) || code=$?
  local file="$work/$name.screen"
  [[ ${picture[$name]} == shot ]] && file="$work/$name.screen.1"
  if [[ $code != "${status[$name]}" || ! -s $file ]]; then
    echo "FAIL: $name (keys ${keys[$name]}) ended with $code, not ${status[$name]}:"
    cat "$work/$name.out"
    exit 1
  fi
  cp "$file" "$work/$name.txt"
}

for name in "${names[@]}"; do capture "$name"; done

# The README with every picture block replaced by the fresh capture.
awk -v dir="$work" '
  function emit(name,   line, file) {
    file = dir "/" name ".txt"
    while ((getline line < file) > 0) print line
    close(file)
  }
  skipping && /^```$/ { skipping = 0; print; next }
  skipping { next }
  pending != "" {
    print
    if ($0 == "```text") { emit(pending); skipping = 1; found[pending] = 1 }
    pending = ""
    next
  }
  /^<!-- screen [a-z-]+ -->$/ { pending = $3 }
  { print }
  END { for (name in found) print name > (dir "/found") }
' "$readme" >"$work/README.md"

missing=0
for name in "${names[@]}"; do
  if ! grep -qx "$name" "$work/found" 2>/dev/null; then
    echo "FAIL: README.md has no <!-- screen $name --> line with a \`\`\`text block under it"
    missing=1
  fi
done
((missing == 0)) || exit 1

if [[ $mode == --write ]]; then
  cp "$work/README.md" "$readme"
  echo "README.md: the screens are the program's own"
  exit 0
fi
if ! diff -u "$readme" "$work/README.md"; then
  echo "FAIL: the README's screens differ from what the installer shows now (above: - README,"
  echo "+ the installer); tests/readme_screens.sh BUILD_DIR --write or make screens renews them"
  exit 1
fi
echo "README.md: the screens match the installer"
