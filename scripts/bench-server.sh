# Sourced by the benchmark scripts that start a server of their own, after they have set root,
# build and size_mb: builds first, makes a scratch folder $work in tmpfs holding a payload of
# size_mb MB, and on exit ends the server whose pid the script puts in $server together with
# its sessions (each leads a process group of its own, a child of the listener).
ORVANE_BUILD_DIR="$build" bash "$root/scripts/build.sh"

work="$(mktemp -d "/dev/shm/orvane-bench-$1.XXXXXX")"
server=""
cleanup() {
    if [ -n "$server" ]; then
        for session in $(pgrep -P "$server" || true); do kill -KILL -- "-$session" 2>/dev/null || true; done
        kill -KILL "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
head -c "${size_mb}M" /dev/urandom > "$work/payload.bin"
