#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when they are missing: without
# questions, and only what dpkg does not already list as installed.
#
#   install-packages.sh [PACKAGE...]    (default: everything test.sh and run.sh use)
set -uo pipefail

packages=("$@")
if (( ${#packages[@]} == 0 )); then
  packages=(
    cmake make g++ python3                       # native build
    googletest libgtest-dev libbenchmark-dev     # tests and benchmarks
    clang libclang-rt-dev                        # the fuzzers (libFuzzer)
    g++-mingw-w64-x86-64-posix                   # the Windows build
    wine64 wine                                  # running it
    xvfb xauth x11-utils xdotool imagemagick     # a display, keys and screenshots
    fonts-dejavu-core                            # what "Courier" resolves to under Wine
    bible-kjv                                    # the English text the letter pairs are counted from
    manpages-ru                                  # the Russian text the letter pairs are counted from
    manpages-uk manpages-sr manpages-mk          # and the Ukrainian, Serbian and Macedonian text
  )
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)
  [[ "$status" == installed ]] || missing+=("$package")
done
(( ${#missing[@]} == 0 )) && exit 0

if (( EUID == 0 )); then
  as_root=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  as_root=(sudo -n)
else
  echo "These packages are missing: ${missing[*]}" >&2
  echo "Install them as root:  apt-get install ${missing[*]}" >&2
  exit 1
fi

echo "Installing missing Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt_options=(-y -q -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold)
if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q </dev/null; then
  echo "apt-get update failed" >&2
  exit 1
fi
if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install "${apt_options[@]}" \
    "${missing[@]}" </dev/null; then
  echo "apt-get install failed for: ${missing[*]}" >&2
  exit 1
fi
