# What every script starts with. Sourced, not run.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
build=$root/build

# Debian's own Python is the one that sees python3-cryptography. -P keeps the current folder, which may be the
# user's damaged one, out of the search for modules.
python=(/usr/bin/python3 -P)
export PYTHONPATH=$root PYTHONDONTWRITEBYTECODE=1

# Everything the scripts write stays under build/, temporary files included.
export TMPDIR=$build/tmp
mkdir -p "$TMPDIR" "$build/logs"

say() {
    printf '%s\n' "$*" >&2
}

# quietly LOG COMMAND...: keeps the command's output in build/logs/LOG.log, and shows it only on failure.
quietly() {
    local log=$build/logs/$1.log
    shift
    "$@" >"$log" 2>&1 </dev/null && return
    tail -n 60 "$log" >&2
    say "That failed. The whole output is in $log"
    return 1
}
