#!/usr/bin/env bash
# The manual pages render without a groff warning, and tavrel-cli(1) describes
# every command that tavrel-cli offers, each headed by the same synopsis as
# the command's own --help.
# usage: ManPagesTest.sh TAVREL_CLI MAN_FOLDER
set -euo pipefail
cli=$1
man=$2
failed=0

render() { groff -man -Tutf8 -P-cbou -ww "$1"; }

for page in "$man"/*.1; do
  warnings=$(render "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "groff warns about $page:"
    echo "$warnings"
    failed=1
  fi
done

cli_page=$(render "$man/tavrel-cli.1")
commands=$("$cli" --help | sed -n 's/^  \([a-z][a-z]*\) .*/\1/p')
[ -n "$commands" ] || { echo "tavrel-cli --help lists no commands"; exit 1; }
for command in $commands; do
  synopsis=$("$cli" "$command" --help | sed -n '1s/^usage: tavrel-cli //p')
  if ! grep -qFx "       $synopsis" <<<"$cli_page"; then
    echo "tavrel-cli(1) has no entry headed \"$synopsis\""
    failed=1
  fi
done
exit $failed
