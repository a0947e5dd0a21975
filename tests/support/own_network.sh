# Sourced first by the tests that start the real program. As root, the
# test runs in mount and network namespaces of its own: the user's
# single-instance socket is an abstract socket, one per network namespace,
# and its lock files lie in places the user id fixes (/run/user/UID, the
# cache folder in the password database's home), here each under a tmpfs
# of the test's own, as is the X servers' socket folder. So the test's
# instances meet only each other, never one that the developer (or another
# test) runs at the same time, and leave nothing behind.
if [[ -z ${KRONABEL_OWN_NETWORK:-} && $(id -u) == 0 ]] && command -v unshare >/dev/null &&
  unshare --mount --net true 2>/dev/null; then
  export KRONABEL_OWN_NETWORK=1
  exec unshare --mount --propagation private --net "$BASH" "$0" "$@"
fi
if [[ ${KRONABEL_OWN_NETWORK:-} == 1 && -z ${KRONABEL_OWN_PLACES:-} ]]; then
  export KRONABEL_OWN_PLACES=1
  own_uid=$(id -u)
  # The runtime folder as a login makes it, on machines that have them.
  if [[ -d /run/user ]] && mount -t tmpfs -o mode=755 kronabel-run /run/user; then
    mkdir -m 700 "/run/user/$own_uid"
  fi
  own_home=$(getent passwd "$own_uid" | cut -d: -f6)
  if [[ -n $own_home && -d $own_home ]]; then
    mkdir -p -m 700 "$own_home/.cache/kronabel" &&
      mount -t tmpfs -o mode=700 kronabel-cache "$own_home/.cache/kronabel"
  fi
  mkdir -p /tmp/.X11-unix && mount -t tmpfs -o mode=1777 kronabel-x11 /tmp/.X11-unix
  unset own_uid own_home
fi
