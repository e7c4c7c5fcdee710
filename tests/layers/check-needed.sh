#!/bin/sh
# A program's direct library needs hold none of those matching a pattern.
# Arguments: the program, an extended regular expression of library file
# names, and what those libraries are (for the message).
set -eu
program=${1:?usage: check-needed.sh PROGRAM PATTERN WHAT}
pattern=${2:?usage: check-needed.sh PROGRAM PATTERN WHAT}
what=${3:?usage: check-needed.sh PROGRAM PATTERN WHAT}
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || { echo "no libraries listed for $program"; exit 1; }
bad=$(echo "$needed" | grep -E "$pattern" || true)
if [ -n "$bad" ]; then
    echo "$program needs $what: $(echo $bad)"
    exit 1
fi
echo "$program needs $(echo "$needed" | wc -l) libraries, none of $what: $(echo $needed)"
