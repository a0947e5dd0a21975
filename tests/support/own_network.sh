# Sourced first by the tests that start the real program. As root, the
# test runs in a network namespace of its own: the user's single-instance
# socket is an abstract socket, one per network namespace, so the test's
# instances meet only each other, never one that the developer (or
# another test) runs at the same time.
if [[ -z ${KRONABEL_OWN_NETWORK:-} && $(id -u) == 0 ]] && command -v unshare >/dev/null &&
  unshare --net true 2>/dev/null; then
  export KRONABEL_OWN_NETWORK=1
  exec unshare --net "$BASH" "$0" "$@"
fi
