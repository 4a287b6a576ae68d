#!/usr/bin/env bash
# By hand, as root, not part of the test command (it downloads a Debian system, about two
# minutes): makes a fresh minimal Debian 12 in a temporary folder, installs the package there with
# apt-get as a user would, runs `nimbrel --version`, purges the package and checks that nothing of
# it is left. The package is the default build's (scripts/package-test.sh makes it), or the one
# named. The folder is removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
    echo "package-check-clean: needs root (debootstrap and chroot)" >&2
    exit 1
fi
built=(build/default/package/nimbrel_*.deb)
deb=${1:-${built[0]}}
[ -f "$deb" ] || { echo "package-check-clean: no package; build one with scripts/package-test.sh" >&2; exit 1; }
command -v debootstrap >/dev/null ||
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap

system=$(mktemp -d /var/tmp/nimbrel-bookworm.XXXXXX)
trap 'rm -rf --one-file-system "$system"' EXIT
echo "--- debootstrap into $system"
time debootstrap --variant=minbase bookworm "$system" http://deb.debian.org/debian >"$system.log" 2>&1 ||
    { tail -20 "$system.log" >&2; rm -f "$system.log"; exit 1; }
rm -f "$system.log"
cp "$deb" "$system/tmp/"
name=$(basename "$deb")
echo "--- installing $name"
time chroot "$system" /bin/bash -euo pipefail -c "
apt-get update -q >/tmp/update.log 2>&1
DEBIAN_FRONTEND=noninteractive apt-get install -y -q ./tmp/$name >/tmp/install.log 2>&1 ||
    { cat /tmp/install.log >&2; exit 1; }
grep 'newly installed' /tmp/install.log
"
echo "--- running it"
chroot "$system" nimbrel --version
echo "--- purging"
chroot "$system" /bin/bash -euo pipefail -c "
DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y nimbrel >/tmp/remove.log 2>&1 ||
    { cat /tmp/remove.log >&2; exit 1; }
left=0
for f in /usr/bin/nimbrel /usr/share/applications/nimbrel.desktop \
         /usr/share/icons/hicolor/scalable/apps/nimbrel.svg /etc/pam.d/nimbrel \
         /usr/share/doc/nimbrel /usr/share/man/man1/nimbrel.1.gz; do
    [ ! -e \$f ] || { echo \"left after the purge: \$f\" >&2; left=1; }
done
! dpkg-query -W nimbrel >/dev/null 2>&1 || { echo 'dpkg still knows nimbrel' >&2; left=1; }
exit \$left
"
echo "package-check-clean: $name installs on a fresh Debian 12, runs and purges cleanly"
