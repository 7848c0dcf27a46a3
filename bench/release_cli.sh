# Sourced by the converter benchmarks: sets `cli` to the tarvisk-cli to time, the one given as the
# script's argument, or else a release build made in build/cli-release.
#
#   release_cli ROOT [path/to/tarvisk-cli]
release_cli() {
  local root=$1
  if [[ $# -ge 2 ]]; then
    cli=$(realpath "$2")
    return
  fi
  cmake -S "$root" -B "$root/build/cli-release" -DCMAKE_BUILD_TYPE=Release -DTARVISK_TESTS=OFF >/dev/null
  cmake --build "$root/build/cli-release" --target tarvisk-cli -j"$(nproc)" >/dev/null
  cli="$root/build/cli-release/cli/tarvisk-cli"
}
