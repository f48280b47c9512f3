#!/usr/bin/env bash
# Installs the Debian packages that a build needs and this host lacks. Each caller names
# what it builds:
#   programs   cmake, g++, make, ninja and ncurses: qvrinst, qvrconv and qvrtool
#   tests      GoogleTest and GoogleMock for the unit and end-to-end tests, tmux for the
#              terminal test
#   fuzz       clang and its runtime libraries (libFuzzer, the sanitizers): the fuzz targets
# e.g. `tools/install_packages.sh programs tests fuzz`. As root it runs apt-get; otherwise it
# prints the one command that installs what is missing and fails. On a host without dpkg it
# does nothing: there the build itself says what it lacks.
set -euo pipefail

# The packages of each group (a case, not an associative array: macOS has bash 3).
group_packages() {
  case $1 in
    programs) echo "cmake g++ make ninja-build libncurses-dev" ;;
    tests) echo "libgtest-dev libgmock-dev tmux" ;;
    fuzz) echo "clang libclang-rt-dev" ;;
    *) return 1 ;;
  esac
}

(($#)) || { echo "usage: $0 programs|tests|fuzz..." >&2; exit 2; }
needed=()
for group in "$@"; do
  list=$(group_packages "$group") || { echo "$0: no package group '$group'" >&2; exit 2; }
  read -ra packages <<<"$list"
  needed+=("${packages[@]}")
done

command -v dpkg-query >/dev/null 2>&1 || exit 0

installed() {
  [[ $(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null) == installed ]]
}
missing=()
for package in "${needed[@]}"; do
  installed "$package" || missing+=("$package")
done
((${#missing[@]})) || exit 0

if ((EUID != 0)); then
  echo "Missing Debian packages; install them with:" >&2
  echo "sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing ${missing[*]}"
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
