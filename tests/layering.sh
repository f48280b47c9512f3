#!/usr/bin/env bash
# The folders of src/ are layers: a file may include its own folder and the folders below it,
# never one above it or one beside it. conv and tool stand apart: file formats and the host
# layer only. Prints every include that breaks this and fails when there is one.
set -euo pipefail
src="${1:-$(dirname "$0")/../src}"

# The rank of each folder from the bottom; folders of one rank may not include each other.
declare -A rank=([platform]=0 [formats]=1 [screen]=2 [app]=3 [settings]=4 [protocols]=4
                 [drivetable]=5 [info]=5 [install]=6 [shell]=7)
declare -A apart=([conv]="platform formats" [tool]="platform formats")

allowed() {  # allowed FROM TO
  local from=$1 to=$2
  [[ $from == "$to" ]] && return 0
  if [[ -n ${apart[$from]+x} ]]; then
    [[ " ${apart[$from]} " == *" $to "* ]]
    return
  fi
  [[ -n ${rank[$from]+x} && -n ${rank[$to]+x} ]] || return 1
  ((rank[$to] < rank[$from]))
}

status=0
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  if [[ -z ${rank[$folder]+x} && -z ${apart[$folder]+x} ]]; then
    echo "src/$folder: a folder that is not a known layer"
    status=1
    continue
  fi
  while IFS=: read -r file _ included; do
    to=${included%%/*}
    if ! allowed "$folder" "$to"; then
      echo "${file#"$src"/}: includes $included"
      status=1
    fi
  done < <(grep -H -n -o '#include "[^"]*/[^"]*"' "$dir"*.h "$dir"*.cpp 2>/dev/null |
           sed -E 's/:([0-9]+):#include "(.*)"/:\1:\2/' | cut -d: -f1,3 | sed 's/:/::/')
done
exit $status
