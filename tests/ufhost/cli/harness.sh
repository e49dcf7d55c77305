# The harness of ufhost's command-line cases, which each file of cases in
# this folder sources first, with its own arguments, and ends by `finish`.
# Each file runs the real ufhost against the real module and compares
# standard output, standard error and exit status with what each command
# line must give.
# Usage: FILE [--only CASE] UFHOST [RUNNER...]   e.g. map-tests --only map-dates bin/ufhost.exe ./wine-run
#        FILE --list
# Every case has a name: an expect's is its NAME in lower case with each run
# of other characters a hyphen ("format %d/%m/%Y" is format-d-m-y). --list
# prints the names, one a line, running nothing, so that the build can make
# each case a test of its own; --only runs the one case, and exits with
# 77 (skipStatus) when that case cannot run here (a pseudo-terminal case under
# Wine, say). Without --only every case of the file runs in turn. With
# KEEP_WORK set, the scratch folder is kept, for a look at what a case left.
# shellcheck shell=bash
set -uo pipefail
# A crash leaves no core file behind in the tree.
ulimit -c 0
skipStatus=77
script=$(basename "$0")
harness=$(dirname "${BASH_SOURCE[0]}")
usage() {
    echo "usage: $script [--only CASE] UFHOST [RUNNER...]" >&2
    echo "       $script --list" >&2
    exit 2
}
mode=all
only=""
ufhost=""
runner=()
if [ "${1:-}" = --list ]; then
    mode=list
else
    if [ "${1:-}" = --only ]; then
        [ $# -ge 2 ] || usage
        mode=only
        only=$2
        shift 2
    fi
    [ $# -ge 1 ] || usage
    ufhost=$1
    shift
    runner=("$@")
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/ufhost-${script}.XXXXXX")
# The program by a path that holds from any folder, for cases run in one.
ufhostFromAnywhere=$ufhost
[[ -z $ufhost || $ufhost == /* ]] || ufhostFromAnywhere=$PWD/$ufhost
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
passed=0
failed=0
skipped=0
found=0
declare -A caseNamesSeen=()
current=""

# want CASE: whether the case CASE runs now; under --list it prints the name
# instead, and runs nothing.
want() {
    current=$1
    case $mode in
    list)
        if [ -n "${caseNamesSeen[$1]+set}" ]; then
            echo "$script: two cases are named $1" >&2
            failed=$((failed + 1))
        fi
        caseNamesSeen[$1]=1
        echo "$1"
        return 1
        ;;
    only)
        [ "$1" = "$only" ] || return 1
        found=1
        ;;
    esac
}

# finish: the file's status, once its cases have run (or been named).
finish() {
    case $mode in
    list)
        # (a name given twice counts as a failure)
        [ "$failed" -eq 0 ]
        exit
        ;;
    only)
        if [ "$found" -eq 0 ]; then
            echo "$script: no case is named '$only'; --list names them all" >&2
            exit 2
        fi
        [ "$failed" -eq 0 ] || exit 1
        [ "$skipped" -eq 0 ] || exit "$skipStatus"
        exit 0
        ;;
    esac
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
}

# The case name of an expect's NAME.
caseName() {
    printf '%s' "${1,,}" | LC_ALL=C sed -E 's/[^a-z0-9]+/-/g; s/^-+|-+$//g'
}

# runnable WHY-NOT TEST...: whether the current case can run here, by TEST;
# if not, it is skipped, for the reason WHY-NOT. A TEST that names no
# command fails the case: it would skip it on every machine.
runnable() {
    local whyNot=$1
    shift
    if ! type "$1" >/dev/null 2>&1; then
        failed=$((failed + 1))
        echo "FAIL: $current: its test $1 is no command or function here"
        return 1
    fi
    "$@" && return 0
    skipped=$((skipped + 1))
    echo "SKIP: $current: $whyNot"
    return 1
}
native() { [ ${#runner[@]} -eq 0 ]; }
nativeOnly="a case for the native build (it needs /proc, ulimit or POSIX signals)"
underRunner() { [ ${#runner[@]} -gt 0 ]; }
haveScript() { command -v script >/dev/null; }
# Cases that need a user other than root run ufhost as nobody, when root.
notRoot() { [ "$(id -u)" -ne 0 ]; }
unprivileged=()
notRoot || unprivileged=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
fullWritable() { [ -w /dev/full ]; }
noFull="no writable /dev/full here"

# passIf STATUS WHY: the current case passed when its test's STATUS is 0, else it failed, for WHY.
passIf() {
    if [ "$1" -eq 0 ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: $current: $2"
        echo "  stderr: $(cat "$work/err" 2>/dev/null)"
    fi
}
# passUnless BAD: the current case passed when BAD, what went wrong, is empty.
passUnless() {
    [ -z "$1" ]
    passIf $? "$1"
}
# expect NAME STATUS STDOUT STDERR [OPTION...] -- ARGUMENT...
# STDOUT is the whole of standard output but for its last newlines; STDERR
# a pattern. The options:
#   --input TEXT        standard input
#   --setup COMMAND     run (by eval) before ufhost, only when the case runs
#   --stdout-file FILE  standard output byte for byte FILE's (STDOUT is then "")
#   --check COMMAND     run (by eval) after ufhost: the case fails unless it succeeds
expect() {
    local name=$1 status=$2 out=$3 err=$4 input="" setup="" outFile="" check=""
    shift 4
    while [ $# -ge 2 ] && [ "$1" != -- ]; do
        case $1 in
        --input) input=$2 ;;
        --setup) setup=$2 ;;
        --stdout-file) outFile=$2 ;;
        --check) check=$2 ;;
        *) echo "$script: expect $name: unknown option $1" >&2; failed=$((failed + 1)); return 0 ;;
        esac
        shift 2
    done
    shift  # --
    want "$(caseName "$name")" || return 0
    if [ -n "$setup" ] && ! eval "$setup"; then
        failed=$((failed + 1))
        echo "FAIL: $name: the setup failed: $setup"
        return 0
    fi
    printf '%s' "$input" | "${runner[@]}" "$ufhost" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    local gotOut gotErr sameOut=1 checked=1
    gotErr=$(cat "$work/err")
    if [ -n "$outFile" ]; then
        cmp -s "$work/out" "$outFile" || sameOut=0
    else
        gotOut=$(cat "$work/out")
        [ "$gotOut" = "$out" ] || sameOut=0
    fi
    if [ -n "$check" ] && ! eval "$check"; then
        checked=0
    fi
    if [ "$got" = "$status" ] && [ $sameOut -eq 1 ] && [[ "$gotErr" == $err ]] && [ $checked -eq 1 ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: $name"
        echo "  status $got, expected $status"
        if [ -n "$outFile" ]; then
            echo "  stdout: $(od -c "$work/out" | head -n 5)"
            echo "  expected: $(od -c "$outFile" | head -n 5)"
        else
            echo "  stdout: $(printf '%q' "$gotOut")"
            echo "  expected: $(printf '%q' "$out")"
        fi
        echo "  stderr: $(printf '%q' "$gotErr")"
        echo "  expected: $(printf '%q' "$err")"
        [ $checked -eq 1 ] || echo "  and this did not hold: $check"
    fi
}
# expect_bytes NAME STATUS STDOUT-BYTES STDERR-PATTERN INPUT-BYTES -- ARGUMENT...:
# standard output exactly STDOUT-BYTES, every byte (no last newline dropped).
expect_bytes() {
    local name=$1 status=$2 out=$3 err=$4 input=$5
    shift 6
    want "$(caseName "$name")" || return 0
    printf '%s' "$input" | "${runner[@]}" "$ufhost" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    printf '%s' "$out" >"$work/expected"
    local gotErr
    gotErr=$(cat "$work/err")
    if [ "$got" = "$status" ] && cmp -s "$work/out" "$work/expected" && [[ "$gotErr" == $err ]]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: $name"
        echo "  status $got, expected $status"
        echo "  stdout: $(od -c "$work/out" | head -n 5)"
        echo "  expected: $(od -c "$work/expected" | head -n 5)"
        echo "  stderr: $(printf '%q' "$gotErr")"
    fi
}
# expect_part NAME LINES STDOUT [--input TEXT] -- ARGUMENT...: status 0,
# nothing on standard error, and the lines LINES (a sed address, 3p or '$p')
# of standard output exactly STDOUT.
expect_part() {
    local name=$1 lines=$2 out=$3 input=""
    shift 3
    if [ "$1" = --input ]; then
        input=$2
        shift 2
    fi
    shift  # --
    want "$(caseName "$name")" || return 0
    printf '%s' "$input" | "${runner[@]}" "$ufhost" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    local part
    part=$(sed -n "$lines" "$work/out")
    if [ "$got" -eq 0 ] && [ "$part" = "$out" ] && [ ! -s "$work/err" ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: $name: status $got, $(cat "$work/err")"
        echo "  lines $lines: $(printf '%q' "$part")"
        echo "  expected: $(printf '%q' "$out")"
    fi
}
# expect_json NAME STATUS FILTER JSON [--input TEXT] -- ARGUMENT...: status
# STATUS, nothing on standard error, and what jq's FILTER makes of standard
# output (each of its values, in turn) the values JSON, whatever their
# spacing and the order of their keys: a case names the fields it is about,
# and a key added to the report leaves it as it was.
expect_json() {
    local name=$1 status=$2 filter=$3 json=$4 input=""
    shift 4
    if [ "$1" = --input ]; then
        input=$2
        shift 2
    fi
    shift  # --
    want "$(caseName "$name")" || return 0
    printf '%s' "$input" | "${runner[@]}" "$ufhost" "$@" >"$work/out" 2>"$work/err"
    local got=$? gotJson wantJson
    gotJson=$(jsonOf "$filter" <"$work/out")
    wantJson=$(jsonOf . <<<"$json")
    if [ "$got" -eq "$status" ] && [ ! -s "$work/err" ] && [ -n "$wantJson" ] && [ "$gotJson" = "$wantJson" ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: $name: status $got, expected $status; $(cat "$work/err")"
        echo "  $filter: $gotJson"
        echo "  expected: $wantJson"
    fi
}
# jsonOf [OPTION...] FILTER: jq's FILTER over standard input, each value on
# a line of its own with its keys sorted; nothing and a message when jq
# cannot read it.
jsonOf() {
    if ! command -v jq >/dev/null; then
        echo "$script: no jq to read the JSON with (scripts/install-packages installs it)" >&2
        return 1
    fi
    jq -cS "$@"
}

# The texts the module must give, from the one table of them.
source "$harness/../../support/expected-catalogue.sh"
yearFirst=$(catalogueValues error | head -n 1)

# A file replaced, by -o or --in-place, keeps its permissions, the
# set-group-ID and sticky bits too, and its owner and group: as root,
# another user's (Windows files have none of these to keep).
keptOwner="$(id -u):$(id -g)"
[ "$(id -u)" -ne 0 ] || keptOwner=65534:65534
# ownAndMode FILE: FILE given the owner and the mode that a replacement keeps.
ownAndMode() { chown "$keptOwner" "$1" && chmod 3640 "$1"; }
keepsOwnAndMode() { [ "$(stat -c '%a %u:%g' "$1")" = "3640 $keptOwner" ]; }

# Failures and interleavings on cue: the native builds preload the tests'
# stand-ins for a few system calls (tests/ufhost/file_faults.cpp). A run
# paused at its first fsync has read its file to the end and written the new
# file, which has not yet taken the file's place; at its second, it has.
faultsWhyNot="a native case: it preloads stand-ins for C library calls (UFHOST_FAULTS), and a Windows program's calls go to Wine, which no such library can stand in for"
haveFaults() { native && [ -n "${UFHOST_FAULTS:-}" ] && [ -f "$UFHOST_FAULTS" ]; }
# pausedAt N PREFIX COMMAND...: runs COMMAND in the background, paused at its
# Nth fsync, and returns once it is there; `resume PREFIX` lets it go on.
# `paused` is then "yes", or "no" for a run that ended without getting there
# (a minute is the most it is given, which only a run that went wrong takes).
# pausedAtRead OFFSET PREFIX COMMAND...: the same, paused at its read of
# byte OFFSET of a file (its reads stop short of it).
pausedAt() { pausedBy UFHOST_PAUSE_AT_FSYNC "$@"; }
pausedAtRead() { pausedBy UFHOST_PAUSE_AT_READ "$@"; }
pausedBy() {
    local variable=$1 at=$2 prefix=$3 line=""
    shift 3
    rm -f "$prefix.reached" "$prefix.go" && mkfifo "$prefix.reached" "$prefix.go"
    exec 9<>"$prefix.reached"
    # env runs COMMAND in its own place: $! is then ufhost itself, for a signal.
    env "$variable=$at:$prefix" LD_PRELOAD="$UFHOST_FAULTS" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$@" 9>&- &
    pausedPid=$!
    read -r -t 60 line <&9
    exec 9>&-
    paused=no
    [ "$line" = reached ] && paused=yes
}
# Opened for reading and writing, a FIFO opens without waiting for a reader,
# and the byte waits in it for the paused run, which holds it open by then.
resume() { exec 8<>"$1.go"; printf 'go' >&8; exec 8>&-; }

# utf16 le|be: standard input's text as UTF-16 of that byte order, no mark;
# with iconv where there is one, else a byte at a time (ASCII only).
utf16() {
    if command -v iconv >/dev/null; then
        iconv -f UTF-8 -t "UTF-16${1^^}"
        return
    fi
    local text i
    text=$(LC_ALL=C cat; printf x)
    text=${text%x}
    for ((i = 0; i < ${#text}; i++)); do
        if [ "$1" = le ]; then LC_ALL=C printf '%s\0' "${text:i:1}"; else LC_ALL=C printf '\0%s' "${text:i:1}"; fi
    done
}

# longPart KIND: a part longer than a read (1 MiB), so that it is read in
# pieces: x (3 MiB of x), e (of "é", two bytes each, so that a piece may cut
# a character), r (of "1,1940-01-01" lines, which inside a quoted field are
# no records).
longPart() {
    case $1 in
    x) head -c 3145728 /dev/zero | tr '\0' x ;;
    e) yes 'é' | tr -d '\n' | head -c 3145728 ;;
    r) yes '1,1940-01-01' | head -c 3145728 ;;
    esac
}

# makeSparse: $work/sparse-3g, a file of 3 GiB that is all a hole (no disk).
makeSparse() { truncate -s 3G "$work/sparse-3g" 2>/dev/null; }
