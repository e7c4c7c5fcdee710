#!/usr/bin/env bash
# The files desktops and software centres read, as the build makes them:
# the desktop entry (desktop-file-validate), the AppStream metadata
# (appstreamcli validate --no-net) and the manual page (man --warnings), each
# passing without a single complaint.
# Usage: check-metadata.sh DESKTOP_ENTRY METAINFO MANPAGE
set -u
status=0
complain() { echo "check-metadata: $*" >&2; status=1; }

out=$(desktop-file-validate "$1" 2>&1) || complain "desktop-file-validate failed"
[ -z "$out" ] || complain "desktop-file-validate: $out"

out=$(appstreamcli validate --no-net --no-color "$2" 2>&1) || complain "appstreamcli failed: $out"
# Only the success line may be printed: any hint, warning or error fails.
if grep -Ev '^\s*$|Validation was successful' <<<"$out" | grep -q .; then
    complain "appstreamcli: $out"
fi

man_err=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$3" 2>&1 >/dev/null) || complain "man failed"
[ -z "$man_err" ] || complain "man: $man_err"
text=$(MANWIDTH=80 man -E UTF-8 -l "$3" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT FILES; do
    grep -q "^$section" <<<"$text" || complain "the manual page has no $section section"
done
[ $status -eq 0 ] && echo "metadata ok"
exit $status
