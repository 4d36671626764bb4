#!/usr/bin/env bash
# STOR of a 200 MB file from tmpfs to a vsftpd on 127.0.0.1, by the project's FTP client and by
# curl, in one run, in plain FTP and in FTPS (AUTH TLS, curl --ssl-reqd; the server requires
# session reuse on data connections and has a certificate from an authority made here).
# BENCH_FTP_PROTOCOLS="0 1" picks them (0 FTP, 1 FTPS). FTPS runs with passive data
# connections for both clients (curl fails to make active ones over TLS here); plain FTP with
# active ones unless BENCH_FTP_PASSIVE=1. Builds first
# (ORVANE_BUILD_DIR picks the build folder); run as root, or as the account vsftpd may then
# run its sessions as.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORVANE_BUILD_DIR:-$root/build}"
size_mb="${BENCH_FTP_SIZE_MB:-200}"
source "$root/scripts/bench-server.sh" ftp

mkdir -p "$work/top/pub" "$work/empty"
chmod 755 "$work" "$work/top"
if [ "$(id -u)" = 0 ]; then
    account=ftp; id ftp >/dev/null 2>&1 || account=nobody
    chown "$account" "$work/top/pub"
    identity="ftp_username=$account"
else
    chmod 555 "$work/top"
    identity="run_as_launching_user=YES"
fi
# An authority and a certificate for 127.0.0.1 that it signs.
(
    cd "$work"
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
        -subj "/CN=Orvane Bench Authority" -keyout ca.key -out ca.pem 2>/dev/null
    openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
        -subj "/CN=127.0.0.1" -keyout server.key -out server.csr 2>/dev/null
    printf 'subjectAltName=IP:127.0.0.1\n' > server.ext
    openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
        -extfile server.ext -out server.pem 2>/dev/null
)
port="$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"

cat > "$work/vsftpd.conf" <<CONF
listen=YES
listen_ipv6=NO
listen_address=127.0.0.1
listen_port=$port
background=NO
anonymous_enable=YES
no_anon_password=YES
local_enable=NO
write_enable=YES
anon_upload_enable=YES
anon_other_write_enable=YES
anon_umask=022
anon_root=$work/top
secure_chroot_dir=$work/empty
pasv_enable=YES
connect_from_port_20=NO
seccomp_sandbox=NO
isolate=NO
isolate_network=NO
xferlog_enable=NO
ssl_enable=YES
allow_anon_ssl=YES
force_anon_logins_ssl=NO
force_anon_data_ssl=NO
require_ssl_reuse=YES
ssl_ciphers=HIGH
rsa_cert_file=$work/server.pem
rsa_private_key_file=$work/server.key
$identity
CONF
/usr/sbin/vsftpd "$work/vsftpd.conf" &
server=$!
for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.1
done

for protocol in ${BENCH_FTP_PROTOCOLS:-0 1}; do
    passive="${BENCH_FTP_PASSIVE:+--passive}"
    [ "$protocol" = 1 ] && passive="--passive"
    rm -f "$work/top/pub/orvane-client.bin"
    "$build/bench/bench_ftp_stor" --host 127.0.0.1 --port "$port" --user anonymous \
        --password orvane --dir /pub --file "$work/payload.bin" --rounds "${BENCH_FTP_ROUNDS:-3}" \
        --protocol "$protocol" --ca-file "$work/ca.pem" $passive
    cmp -s "$work/payload.bin" "$work/top/pub/orvane-client.bin" && echo "stored file identical"
done
