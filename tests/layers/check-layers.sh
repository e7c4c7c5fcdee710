#!/bin/sh
# The layers of the program, each using only those below it:
#   platform 1 < data 2 < capture 3, export 3 < views 4 < app 5
# Lists every include of a higher layer (or of the other layer of the same
# rank) and every file outside app/ that reaches the main frame; exits 1 when
# there is any. Argument: the src folder.
set -eu
cd "${1:?usage: check-layers.sh SRC}"
bad=$(grep -rnE '#include "(platform|data|capture|export|views|app)/' . | awk -F: '
    BEGIN { rank["platform"] = 1; rank["data"] = 2; rank["capture"] = 3; rank["export"] = 3
            rank["views"] = 4; rank["app"] = 5 }
    {
        n = split($1, part, "/"); from = part[2]
        match($3, /"[a-z]+\//); to = substr($3, RSTART + 1, RLENGTH - 2)
        if (!(from in rank)) { print $1 ": a folder that is no layer"; next }
        if (rank[to] > rank[from] || (rank[to] == rank[from] && to != from))
            print $1 ":" $2 ": " from " includes " to ": " $3
    }')
frame=$(grep -rln 'GetMainFrame()' . | grep -v '^\./app/' || true)
[ -z "$frame" ] || bad="$bad
$(echo "$frame" | sed 's/$/: reaches the main frame outside app\//')"
if [ -n "$bad" ]; then
    echo "$bad" | sed '/^$/d'
    exit 1
fi
echo "layers kept"
