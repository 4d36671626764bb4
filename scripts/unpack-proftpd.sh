#!/usr/bin/env bash
# Unpacks ProFTPD with its SFTP module into a private folder for the tests, without installing
# it (it conflicts with vsftpd as a package). Does nothing when the folder is already there;
# concurrent runs are safe, the last step being one rename.
set -euo pipefail

dest="$1"
[ -x "$dest/usr/sbin/proftpd" ] && exit 0
mkdir -p "$(dirname "$dest")"
work="$(mktemp -d "$dest.XXXXXX")"
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get download -qq proftpd-core proftpd-mod-crypto >/dev/null 2>&1)
for deb in "$work"/*.deb; do
  dpkg-deb -x "$deb" "$work/root"
done
mv -T "$work/root" "$dest" 2>/dev/null || [ -x "$dest/usr/sbin/proftpd" ]
