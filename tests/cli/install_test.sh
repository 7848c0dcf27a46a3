#!/usr/bin/env bash
# `cmake --install` of a build into a scratch prefix: the program in bin/, the tables in
# share/tarvisk/charsets (where the installed program finds them), the manual page and the bash
# completion under share/. install_test.sh BUILD_DIR
set -uo pipefail
build=${1:?usage: install_test.sh BUILD_DIR}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
for file in bin/tarvisk-cli share/man/man1/tarvisk-cli.1 share/bash-completion/completions/tarvisk-cli \
            share/tarvisk/charsets/names.txt share/tarvisk/charsets/koi8r-shown-as-cp1251.charset; do
  [[ -f "$prefix/$file" ]] || fail "$file is not installed"
done
# KOI8-R text shown as Windows-1251: the installed program must find the table to name it.
printf '\xF0\xD2\xC9\xD7\xC5\xD4, \xCD\xC9\xD2! \xFA\xC1\xD7\xD4\xD2\xC1 \xCD\xD9 \xD0\xCF\xC5\xC4\xC5\xCD.\n' >"$prefix/koi8.txt"
answer=$(cd "$prefix" && bin/tarvisk-cli --check --tsv koi8.txt)
[[ $? == 1 ]] || fail "--check on broken text did not answer 1: $answer"
[[ $(cut -f3 <<<"$answer") == table:koi8r-shown-as-cp1251.charset ]] || fail "unexpected answer: $answer"
# The completion offers the table names of the installed program.
names=$(bash -c 'source "$1/share/bash-completion/completions/tarvisk-cli"
  COMP_WORDS=("$1/bin/tarvisk-cli" --table koi8); COMP_CWORD=2; _tarvisk_cli; echo "${COMPREPLY[*]}"' _ "$prefix")
[[ $names == *koi8r-shown-as-cp1251* ]] || fail "completion offered '$names'"
echo "install test: passed"
