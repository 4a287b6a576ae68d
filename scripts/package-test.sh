#!/usr/bin/env bash
# Builds the Debian package from the default build (which must be built) and, as root, installs
# it, checks its files, starts the program the way its desktop entry says on a virtual display,
# ends it, purges the package and checks that nothing of it is left. The machine is left as it
# was found, also when a step fails; a copy of the package that was installed before is never
# touched (the install and removal are then skipped).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${NIMBREL_PACKAGE_BUILD:-build/default}

echo "--- building the package"
rm -rf "$build/package"
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/package/nimbrel_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "package-test: no single package in $build/package" >&2
    exit 1
fi
deb=$(realpath "${debs[0]}")
version=$(dpkg-deb -f "$deb" Version)
echo "$(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -e "$deb" "$build/package/control"
grep -qx /etc/pam.d/nimbrel "$build/package/control/conffiles" ||
    { echo "package-test: /etc/pam.d/nimbrel is not a conffile" >&2; exit 1; }

if [ "$(id -u)" -ne 0 ]; then
    echo "package-test: installing needs root; skipped (the package is $deb)"
    exit 0
fi
if dpkg-query -W -f='${Status}' nimbrel 2>/dev/null | grep -q 'installed'; then
    echo "package-test: a nimbrel package is installed on this machine; it is left alone and the install test skipped"
    exit 0
fi

files=(/usr/bin/nimbrel /usr/share/applications/nimbrel.desktop
       /usr/share/icons/hicolor/scalable/apps/nimbrel.svg /etc/pam.d/nimbrel
       /usr/share/doc/nimbrel/copyright /usr/share/man/man1/nimbrel.1.gz)
for f in "${files[@]}"; do
    if [ -e "$f" ]; then
        echo "package-test: $f exists outside the package; the install test would replace it, skipped"
        exit 0
    fi
done

work=$(mktemp -d)
installed=
cleanup() {
    status=$?
    if [ -n "$installed" ]; then
        DEBIAN_FRONTEND=noninteractive apt-get remove -y --purge nimbrel >"$work/remove.log" 2>&1 ||
            cat "$work/remove.log" >&2
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
fail() {
    echo "package-test: $*" >&2
    exit 1
}

echo "--- installing"
installed=yes
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$deb" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "apt-get install failed"; }
for f in "${files[@]}"; do
    [ -f "$f" ] || fail "$f is not installed"
done
[ -x /usr/bin/nimbrel ] || fail "/usr/bin/nimbrel is not executable"
readelf -S /usr/bin/nimbrel | grep -Eq '\.(symtab|debug_info)' && fail "/usr/bin/nimbrel is not stripped"
[ "$(nimbrel --version)" = "Nimbrel $version" ] || fail "nimbrel --version says '$(nimbrel --version)'"

echo "--- starting it from its desktop entry"
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/nimbrel.desktop | head -n1)
# The entry's field codes (%U, %f) stand for files to open, and the program opens none.
command=$(printf '%s' "$exec_line" | sed 's/ *%[a-zA-Z]//g')
[ -n "$command" ] || fail "the desktop entry has no Exec line"
mkdir -p "$work/home/run"
chmod 700 "$work/home/run"
cat >"$work/session.sh" <<'SESSION'
#!/usr/bin/env bash
# On the virtual display: the entry's command, then the same command again, which must hand over
# to the running program and end.
set -uo pipefail
command=$1 log=$2
bash -c "exec $command" 2>"$log" &
program=$!
trap 'kill -9 "$program" 2>/dev/null' EXIT
for _ in $(seq 400); do
    grep -q 'started' "$log" && break
    kill -0 "$program" 2>/dev/null || { echo "the program ended at start" >&2; exit 1; }
    sleep 0.05
done
grep -q 'started' "$log" || { echo "the program did not start" >&2; exit 1; }
timeout 20 bash -c "exec $command" 2>>"$log" || { echo "a second start did not end with 0" >&2; exit 1; }
for _ in $(seq 200); do
    grep -q 'reopened' "$log" && break
    sleep 0.05
done
grep -q 'reopened' "$log" || { echo "the running program was not asked to reopen" >&2; exit 1; }
kill -TERM "$program"
wait "$program"
status=$?
[ "$status" -eq 0 ] || { echo "the program ended with $status on SIGTERM" >&2; exit 1; }
SESSION
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_SESSION_TYPE -u WAYLAND_DISPLAY \
    HOME="$work/home" XDG_RUNTIME_DIR="$work/home/run" \
    DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent \
    "$root/tests/platform/x11/with-x-server.sh" bash "$work/session.sh" "$command" "$work/program.log" ||
    { cat "$work/program.log" >&2; fail "the installed program did not run as expected"; }

echo "--- removing"
DEBIAN_FRONTEND=noninteractive apt-get remove -y --purge nimbrel >"$work/remove.log" 2>&1 ||
    { cat "$work/remove.log" >&2; fail "apt-get remove failed"; }
installed=
for f in "${files[@]}" /usr/share/doc/nimbrel; do
    [ ! -e "$f" ] || fail "$f is left after the purge"
done
dpkg-query -W -f='${Status}' nimbrel 2>/dev/null | grep -q 'installed' && fail "dpkg still lists nimbrel"
echo "package-test: installed, started from its desktop entry, ended and purged cleanly"
