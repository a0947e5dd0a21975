# Sourced by the tests that need an X server of their own: Xvfb picks a
# free display number itself and writes it once it accepts connections,
# so that tests side by side never race for a number and a client never
# connects before the server listens.
#   start_own_xvfb [XVFB ARGUMENTS]   sets DISPLAY and xvfb (its process);
#                                     fails where it did not start in 60 s
start_own_xvfb() {
  local ready n
  ready=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp "$@" 3>"$ready" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 600); do
    (($(wc -l <"$ready") >= 1)) && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  n=$(head -n 1 "$ready")
  rm -f "$ready"
  [[ $n =~ ^[0-9]+$ ]] || return 1
  export DISPLAY=":$n"
}
