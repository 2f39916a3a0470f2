#!/usr/bin/env bash
# The tests' throwaway MariaDB server, run by CTest as the set-up and clean-up of the tests that
# need a database:
#   TestServer.sh start DIR   a new server under DIR (127.0.0.1 only, a free port), an account
#                             for the tests, and DIR/connection, which the test programs read
#   TestServer.sh stop DIR    stops that server and removes DIR
source "$(cd "$(dirname "$0")/../.." && pwd)/scripts/lib.sh"

action=${1:?start or stop}
dir=${2:?the folder of the server}
# The server's tools run from other folders: the folder is made absolute.
[[ $dir = /* ]] || dir=$PWD/$dir
data=$dir/mysql

stop() {
  [ -S "$data/mysqld.sock" ] && db_stop "$data"
  local pid=""
  [ -f "$data/mysqld.pid" ] && pid=$(cat "$data/mysqld.pid")
  # mariadb-admin returns before the server has let go of its files.
  for _ in $(seq 1 100); do
    [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -rf "$dir"
}

# start_on PORT: starts the server on that port; false when it ended without answering (another
# program took the port first).
start_on() {
  local port=$1 user_opt=()
  [ "$(id -u)" -eq 0 ] && user_opt=(--user=root)
  setsid mariadbd --no-defaults --datadir="$data" --socket="$data/mysqld.sock" --pid-file="$data/mysqld.pid" \
    --port="$port" --bind-address=127.0.0.1 --character-set-server=utf8mb4 \
    --collation-server=utf8mb4_general_ci --innodb-log-file-size=16M --log-error="$data/mysqld.err" \
    "${user_opt[@]}" </dev/null >/dev/null 2>&1 &
  local pid=$!
  for _ in $(seq 1 600); do
    db_running "$data" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  echo "the test database server did not answer within a minute; see $data/mysqld.err" >&2
  exit 1
}

case $action in
  start)
    # A server left by an interrupted run goes first.
    [ -d "$dir" ] && stop
    mkdir -p "$data" && chmod 700 "$dir"
    user_opt=()
    [ "$(id -u)" -eq 0 ] && user_opt=(--user=root)
    # Once more on a failure: a machine busy with several builds has been seen to refuse it once.
    installed=""
    for _ in 1 2; do
      if mariadb-install-db --no-defaults --datadir="$data" "${user_opt[@]}" \
           --auth-root-authentication-method=socket --skip-test-db >"$dir/install.log" 2>&1; then
        installed=yes
        break
      fi
      rm -rf "$data" && mkdir -p "$data"
    done
    if [ -z "$installed" ]; then
      echo "the test database server's files could not be created:" >&2
      tail -n 20 "$dir/install.log" >&2
      exit 1
    fi
    # Several builds may start their servers at once: a port taken meanwhile is tried again.
    started=""
    for _ in 1 2 3 4 5; do
      port=$(free_port $((20000 + RANDOM % 30000)))
      if start_on "$port"; then started=$port; break; fi
    done
    if [ -z "$started" ]; then
      echo "the test database server did not start; see $data/mysqld.err" >&2
      exit 1
    fi
    password=$(random_password)
    db_sql "$data" <<SQL
CREATE USER 'brevix_test'@'127.0.0.1' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO 'brevix_test'@'127.0.0.1' WITH GRANT OPTION;
SQL
    (
      umask 077
      printf 'host=127.0.0.1\nport=%s\nuser=brevix_test\npassword=%s\nadmin_socket=%s\n' \
        "$started" "$password" "$data/mysqld.sock" >"$dir/connection"
    )
    echo "test database server on 127.0.0.1:$started"
    ;;
  stop)
    stop
    ;;
  *)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
