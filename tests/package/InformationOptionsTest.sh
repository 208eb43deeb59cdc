#!/usr/bin/env bash
# --help and --version of both programs answer and exit 0 in an environment
# without any display (no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM), and
# the version names the licence.
# usage: InformationOptionsTest.sh TAVREL TAVREL_CLI VERSION
set -uo pipefail
tavrel=$1
cli=$2
version=$3
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
failed=0

bare() { env -i PATH=/usr/bin:/bin HOME="$home" "$@" 2>&1; }

expect() { # expect WHAT PATTERN COMMAND...
  local what=$1 pattern=$2 out status
  shift 2
  out=$(bare "$@")
  status=$?
  if [ $status -ne 0 ] || ! grep -qE "$pattern" <<<"$out"; then
    echo "$what: exit status $status, output:"
    echo "$out"
    failed=1
  fi
}

license='License GPLv3\+: GNU GPL version 3 or later'
expect "tavrel --version" "^tavrel $version\$" "$tavrel" --version
expect "tavrel --version" "$license" "$tavrel" --version
expect "tavrel -v" "^tavrel $version\$" "$tavrel" -v
expect "tavrel --help" "^usage: tavrel \[PATH\]" "$tavrel" --help
expect "tavrel -h" "^usage: tavrel \[PATH\]" "$tavrel" -h
expect "tavrel-cli --version" "^tavrel-cli $version\$" "$cli" --version
expect "tavrel-cli --version" "$license" "$cli" --version
exit $failed
