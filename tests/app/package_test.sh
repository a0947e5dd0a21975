#!/usr/bin/env bash
# Builds the Debian package, checks its desktop entry and AppStream file,
# installs it into a clean root with dpkg and starts the installed program
# on a private X display.
#   package_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/../support/own_network.sh"
build=$(realpath "$1")
for tool in cpack dpkg dpkg-deb Xvfb xdotool desktop-file-validate appstreamcli; do
  command -v $tool >/dev/null || { echo "SKIP: no $tool"; exit 0; }
done
work=$(mktemp -d)
xvfb=
cleanup() { [[ -n $xvfb ]] && kill $xvfb 2>/dev/null; pkill -9 -f "$work/root/usr/bin/kronabel" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail=0
check() { if "$@"; then :; else echo "failed: $*"; fail=1; fi; }

(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null) || { echo "cpack failed"; exit 1; }
deb=$(ls "$work"/out/kronabel_*.deb)
echo "package: $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 fonts-ipafont-gothic fonts-ipafont-mincho; do
  [[ $depends == *"$needed"* ]] || { echo "Depends lacks $needed"; fail=1; }
done
# Every dependency names a real Debian package: this machine has them all.
for dep in $(echo "$depends" | sed 's/([^)]*)//g; s/,/ /g'); do
  dpkg-query -W -f='${Status}' "$dep" 2>/dev/null | grep -q 'install ok installed' ||
    { echo "dependency $dep is not a package of this machine"; fail=1; }
done

# A root with nothing in it but an empty package database.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
check dpkg --root="$root" --force-depends --force-not-root --log=/dev/null -i "$deb" >/dev/null 2>&1
for f in usr/bin/kronabel usr/share/applications/kronabel.desktop \
  usr/share/metainfo/org.example.kronabel.metainfo.xml usr/share/pixmaps/kronabel.xpm \
  usr/share/icons/hicolor/32x32/apps/kronabel.png usr/share/icons/hicolor/256x256/apps/kronabel.png; do
  [[ -e $root/$f ]] || { echo "not installed: $f"; fail=1; }
done
check desktop-file-validate "$root/usr/share/applications/kronabel.desktop"
check appstreamcli validate --no-net --explain "$root/usr/share/metainfo/org.example.kronabel.metainfo.xml" >/dev/null

source "$(dirname "$0")/../support/own_display.sh"
start_own_xvfb || { echo "Xvfb did not start"; exit 1; }
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/run HOME=$work/home TMPDIR=$work/tmp
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME" "$TMPDIR"
(cd "$work" && "$root/usr/bin/kronabel" >/dev/null 2>&1 &)
# A fresh home has no font cache of its own: on a busy machine the first
# start can take several seconds to build it, so give it a minute.
opened=0 started=$SECONDS
for _ in $(seq 600); do
  for id in $(xdotool search --onlyvisible --name Kronabel 2>/dev/null); do
    [[ $(xdotool getwindowname "$id") == Kronabel ]] && opened=1
  done
  ((opened)) && break
  sleep 0.1
done
((opened)) && echo "the installed program opens ($((SECONDS - started)) s)" || { echo "the installed program did not open"; fail=1; }
((fail == 0)) && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $fail
