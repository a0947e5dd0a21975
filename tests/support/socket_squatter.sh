# Sourced by test scripts. squat_sockets UID FILE: as the user nobody,
# binds every one of the 16 abstract socket names user UID's instance lock
# uses, and writes "ready" to FILE once it holds them all (waited for here,
# up to 30 s). Sets $squatter to its pid; the caller kills it.
squat_sockets() {
  setpriv --reuid=nobody --regid=nogroup --clear-groups perl -MSocket -e '
    my @held;
    for my $n (0 .. 15) {
      socket(my $s, AF_UNIX, SOCK_STREAM, 0) or die;
      bind($s, pack_sockaddr_un("\0kronabel-$ARGV[0]-$n")) or die "bind $n: $!";
      listen($s, 4) or die;
      push @held, $s;
    }
    $| = 1;
    print "ready\n";
    sleep 600;' "$1" >"$2" &
  squatter=$!
  for _ in $(seq 300); do [[ -s $2 ]] && break; sleep 0.1; done
}
