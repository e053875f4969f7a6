#!/bin/sh
# Checks the dynamic symbol table of libruvidevi:
#  - every name of the expected list is exported (defined) by the library;
#  - no symbol of the library's own modules is exported unless the expected list or the
#    headers name it, so that internal helpers stay hidden.
# Usage: check_exports.sh <libruvidevi.so> <expected list> <nm> <c++filt> <header>...
# (the public header and the header of internals for the suite's own programs).
set -eu

library=$1
expected=$2
NM=$3
CXXFILT=$4
shift 4

if [ ! -f "$library" ]; then
    echo "library $library not found" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Exported names, demangled, with argument lists cut off.
"$NM" -D --defined-only -j "$library" | "$CXXFILT" | sed 's/(.*$//' | sort -u > "$work/exported"

# Expected names: one a line, '#' starts a comment.
sed 's/#.*$//; s/[[:space:]]//g; /^$/d' "$expected" | sort -u > "$work/expected"

# Names the headers export on purpose (functions and variables marked OMB_EXPORT).
cat "$@" | tr '\n' ' ' | sed 's/OMB_EXPORT/\nOMB_EXPORT/g' | grep '^OMB_EXPORT' |
    sed 's/[(;].*$//; s/\[.*$//' | awk '{ print $NF }' | tr -d '*' | sort -u > "$work/declared"

status=0

comm -23 "$work/expected" "$work/exported" > "$work/missing"
if [ -s "$work/missing" ]; then
    echo "expected but not exported:"
    sed 's/^/  /' "$work/missing"
    status=1
fi

# Symbols that belong to the library's modules (names in a C++ namespace or class are not).
grep -E '^(omb_|ombagent_|model_|core_|admin_|agent_|definition_|mapping_|parser_|service_|split_|network_|s_|zre_)' \
    "$work/exported" | grep -v '::' > "$work/ours" || true
sort -u "$work/expected" "$work/declared" > "$work/allowed"
comm -23 "$work/ours" "$work/allowed" > "$work/leaked"
if [ -s "$work/leaked" ]; then
    echo "internal symbols exported:"
    sed 's/^/  /' "$work/leaked"
    status=1
fi

if [ $status -eq 0 ]; then
    echo "$(wc -l < "$work/expected") expected names exported, no internal symbol exported"
fi
exit $status
