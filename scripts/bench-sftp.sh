#!/usr/bin/env bash
# Upload of a 200 MB file from tmpfs to an OpenSSH sshd on 127.0.0.1 over SFTP, by the
# project's SFTP client and by OpenSSH's sftp, in one run, with the same key and known_hosts.
# BENCH_SFTP_SIZE_MB and BENCH_SFTP_ROUNDS change the size and the rounds. Builds first
# (ORVANE_BUILD_DIR picks the build folder); run as root (sshd, PermitRootLogin).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORVANE_BUILD_DIR:-$root/build}"
size_mb="${BENCH_SFTP_SIZE_MB:-200}"
source "$root/scripts/bench-server.sh" sftp

mkdir -p "$work/home" "$work/client/.ssh" /run/sshd
ssh-keygen -q -t ed25519 -N '' -f "$work/host_ed25519"
ssh-keygen -q -t ed25519 -N '' -f "$work/client/.ssh/id_ed25519"
cp "$work/client/.ssh/id_ed25519.pub" "$work/authorized_keys"
port="$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
printf '[127.0.0.1]:%s %s\n' "$port" "$(cut -d' ' -f1,2 "$work/host_ed25519.pub")" > "$work/client/.ssh/known_hosts"
user="$(id -un)"

cat > "$work/sshd_config" <<CONF
Port $port
ListenAddress 127.0.0.1
HostKey $work/host_ed25519
PidFile none
UsePAM no
StrictModes no
PermitRootLogin yes
PasswordAuthentication no
KbdInteractiveAuthentication no
AuthorizedKeysFile $work/authorized_keys
Subsystem sftp internal-sftp
CONF
/usr/sbin/sshd -D -e -f "$work/sshd_config" 2>"$work/sshd.log" &
server=$!
for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.1
done

HOME="$work/client" SSH_AUTH_SOCK= "$build/bench/bench_sftp_put" --host 127.0.0.1 --port "$port" \
    --user "$user" --dir "$work/home" --file "$work/payload.bin" \
    --key "$work/client/.ssh/id_ed25519" --known-hosts "$work/client/.ssh/known_hosts" \
    --rounds "${BENCH_SFTP_ROUNDS:-3}"
cmp -s "$work/payload.bin" "$work/home/orvane-client.bin" && echo "stored file identical"
