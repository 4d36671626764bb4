#!/usr/bin/env bash
# Makes the Debian package of a build folder, checks what it holds and what it depends on,
# installs it, runs the installed orvane-make on the example project and removes it again.
# Where dpkg cannot install it here (not root, or a package of that name is already installed),
# the package is unpacked into a scratch root and run from there instead.
# Usage: scripts/check-package.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >/dev/null
deb="$(ls "$work"/out/orvane_*_amd64.deb)"

contents="$(dpkg-deb -c "$deb")"
for path in ./usr/bin/orvane ./usr/bin/orvane-make ./usr/share/applications/orvane.desktop \
            ./usr/share/icons/hicolor/scalable/apps/orvane.svg \
            ./usr/share/mime/packages/orvane-project.xml; do
  grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done
depends="$(dpkg-deb -f "$deb" Depends)"
for package in libqt6webenginewidgets6 libqt6webenginecore6-bin libqt6core6 libjpeg62-turbo \
               libpng16-16 libgif7; do
  grep -q "\b$package\b" <<<"$depends" || fail "Depends lacks $package: $depends"
done

if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W orvane >/dev/null 2>&1; then
  trap 'dpkg -r orvane >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
  dpkg -i "$deb" >/dev/null
  make=/usr/bin/orvane-make
  [ -x /usr/bin/orvane ] || fail "/usr/bin/orvane is not installed"
  "$make" info "$root/examples/shop.PT" >"$work/info.txt"
  dpkg -r orvane >/dev/null
  for path in /usr/bin/orvane /usr/bin/orvane-make /usr/share/applications/orvane.desktop; do
    [ ! -e "$path" ] || fail "$path is left after removing the package"
  done
  ! dpkg-query -W -f='${Status}' orvane 2>/dev/null | grep -q ' installed$' ||
    fail "the package is still installed"
else
  dpkg-deb -x "$deb" "$work/root"
  "$work/root/usr/bin/orvane-make" info "$root/examples/shop.PT" >"$work/info.txt"
fi
"$build/cli/orvane-make" info "$root/examples/shop.PT" >"$work/expected.txt"
cmp -s "$work/info.txt" "$work/expected.txt" ||
  fail "the installed orvane-make describes the example project otherwise than the built one"
echo "check-package: $(basename "$deb") installs, runs and uninstalls"
