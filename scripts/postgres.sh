#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for a test run: one server per folder, reached
# only through a Unix socket inside that folder, tuned for speed, not safety.
#
#   postgres.sh start DIR   cluster in DIR/data, socket in DIR/socket, log in
#                           DIR/postgres.log; prints the libpq connection string
#                           as its last line on stdout
#   postgres.sh stop DIR    stops that server and removes DIR; never fails
#
# PostgreSQL refuses to run as root, so under root the server runs as the
# unprivileged system user apuracao-test (created when missing); the tests
# connect as the cluster's superuser of the same name, trusted on the socket.
# DIR must be reachable by that user: a folder made with `mktemp -d` under /tmp is.
set -euo pipefail

user=apuracao-test
# start writes this file first; stop removes only a folder that holds it.
marker=.postgres-sh

usage() {
  echo "usage: $0 start|stop DIR" >&2
  exit 2
}

fail() {
  echo "postgres.sh: $*" >&2
  exit 1
}

# The server programs: on PATH, or in Debian's versioned folder (newest first).
bin_dir() {
  local initdb
  if initdb=$(command -v initdb); then
    dirname "$(readlink -f "$initdb")"
    return
  fi
  local dir
  for dir in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
    [ -x "$dir/initdb" ] && { echo "$dir"; return; }
  done
  fail "no PostgreSQL server programs (initdb) on PATH or in /usr/lib/postgresql/*/bin; run scripts/setup.sh"
}

# Runs a command as the server's user: apuracao-test under root, else whoever we are.
as_server_user() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u "$user" -- "$@"
  else
    "$@"
  fi
}

ensure_user() {
  [ "$(id -u)" -eq 0 ] || return 0
  id -u "$user" >/dev/null 2>&1 && return 0
  # Two runs starting at once may race here; the loser finds the user made.
  useradd --system --user-group --no-create-home --home-dir /nonexistent \
    --shell /usr/sbin/nologin "$user" 2>/dev/null || id -u "$user" >/dev/null 2>&1 ||
    fail "could not create the system user $user"
}

start() {
  local dir=$1
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd -P)
  [ -z "$(ls -A "$dir")" ] || fail "$dir is not empty"
  touch "$dir/$marker"
  local socket=$dir/socket data=$dir/data log=$dir/postgres.log
  # The server's socket file is socket/.s.PGSQL.5432; a Unix socket path holds at most 107 bytes.
  [ $((${#socket} + 15)) -le 107 ] ||
    fail "$dir is too long a path for the server's Unix socket; use a short one (mktemp -d)"
  mkdir "$socket"

  ensure_user
  if [ "$(id -u)" -eq 0 ]; then
    chown -R "$user:" "$dir"
    chmod 755 "$dir"
    runuser -u "$user" -- test -w "$dir" ||
      fail "$dir is not reachable by the user $user (a parent folder shuts it out);" \
        "use a folder under /tmp made with mktemp -d"
  fi

  local bin
  bin=$(bin_dir)
  as_server_user "$bin/initdb" --pgdata="$data" --username="$user" --auth=trust \
    --encoding=UTF8 --locale=C --no-sync >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; fail "initdb failed in $data"; }
  # Nothing here outlives the run: durability is traded for speed.
  as_server_user tee -a "$data/postgresql.conf" >/dev/null <<EOF

# postgres.sh: a throwaway test cluster
listen_addresses = ''
unix_socket_directories = '$socket'
fsync = off
synchronous_commit = off
full_page_writes = off
EOF

  as_server_user "$bin/pg_ctl" --pgdata="$data" --log="$log" --wait --timeout=60 start >/dev/null ||
    { cat "$log" >&2 2>/dev/null || true; fail "the server did not start (log: $log)"; }
  local tries=0
  until "$bin/pg_isready" --quiet --host="$socket" --username="$user" --dbname=postgres; do
    tries=$((tries + 1))
    [ $tries -lt 60 ] || { cat "$log" >&2; fail "the server does not accept connections (log: $log)"; }
    sleep 0.5
  done
  echo "host=$socket user=$user dbname=postgres"
}

stop() {
  local dir=$1
  [ -d "$dir" ] || return 0
  if [ ! -e "$dir/$marker" ]; then
    echo "postgres.sh: $dir was not made by 'postgres.sh start'; left in place" >&2
    return 0
  fi
  local data=$dir/data
  if [ -f "$data/postmaster.pid" ]; then
    local bin pid
    bin=$(bin_dir 2>/dev/null) || bin=
    if [ -n "$bin" ] && { [ "$(id -u)" -ne 0 ] || id -u "$user" >/dev/null 2>&1; }; then
      as_server_user "$bin/pg_ctl" --pgdata="$data" --mode=fast --wait --timeout=30 stop >/dev/null 2>&1 ||
        as_server_user "$bin/pg_ctl" --pgdata="$data" --mode=immediate --wait --timeout=30 stop >/dev/null 2>&1 || true
    fi
    # Last resort: the postmaster named in its pid file, if it is still that server.
    pid=$(head -n 1 "$data/postmaster.pid" 2>/dev/null || true)
    if [[ $pid =~ ^[0-9]+$ ]] && [ -r "/proc/$pid/cmdline" ] &&
      tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q -- "$data"; then
      kill -KILL "$pid" 2>/dev/null || true
      sleep 0.5
    fi
  fi
  rm -rf -- "$dir" || echo "postgres.sh: could not remove $dir" >&2
  return 0
}

[ $# -eq 2 ] && [ -n "$2" ] || usage
case $1 in
  start) start "$2" ;;
  stop) stop "$2" ;;
  *) usage ;;
esac
