# The download server of the tests that reach it: a local HTTPS server (the
# one of tests/modules_e2e) with its own certificate authority, a module
# catalog and a release manifest on it, and the program pointed at it.
# Certificates are verified against that authority, as always.

start_download_server() {
  mkdir -p "$work/served/modules" "$work/server"
  python3 "$gui_tests/../modules_e2e/https_test_server.py" "$work/served" "$work/server" openssl \
    >"$work/server.out" 2>>"$work/server.log" &
  started+=("$!")
  local i
  for i in $(seq 1 150); do
    port=$(sed -n 's/^port //p' "$work/server.out" 2>/dev/null)
    [ -n "$port" ] && break
    sleep 0.2
  done
  [ -n "$port" ] || fail "the local HTTPS server did not start"
  server="https://127.0.0.1:$port"
  export LUMENAR_TEST_DOWNLOAD_SERVER="$server"
  export LUMENAR_TEST_DOWNLOAD_CA="$work/server/ca.pem"
}

# A newer release than the program's, with its download page.
publish_manifest() {
  echo "{\"version\": \"1.2.0\", \"url\": \"$server/download\"}" >"$work/served/latest.json"
}

# A catalog of one edition (not installed) and one book table, with their
# packed files.
publish_catalog() {
  python3 - "$work/served/modules" <<'PY'
import gzip, hashlib, json, sys
folder = sys.argv[1]
def module(mid, kind, install, text, name, version):
    packed = gzip.compress(text.encode())
    open(f"{folder}/{install}.gz", "wb").write(packed)
    return {"id": mid, "type": kind, "file": install + ".gz", "sha256": hashlib.sha256(packed).hexdigest(),
            "name": name, "version": version, "minAppVersion": "1.0.0", "installName": install,
            "bytes": len(packed)}
bible = "---\normax:\n  type: bible\n  version: 1.0\nbible:\n  abbr: fr.test\n  language: fr\n  version: \"2\"\n  name: Bible de test\n---\n1:1:1 Au commencement.\n"
books = "---\normax:\n  type: bible-books\n  version: 1.0\nbible-books:\n  version: \"3\"\n  name: Noms de test\n---\n"
mods = [module("bible:fr.test", "bible", "fr.test.ormax", bible, "Bible de test", "2"),
        module("bible-books:fr", "bible-books", "bible-books.fr.ormax", books, "Noms de test", "3")]
json.dump({"schema": 2, "modules": mods}, open(f"{folder}/index.json", "w"))
PY
}

# Requests the server has seen, one line each.
server_requests() { cat "$work/server/requests.log" 2>/dev/null; }

# Waits up to 15 s for the server to have been sent "GET $1"; fails with
# $2 when it was not.
wait_for_request() {
  local i
  for i in $(seq 1 75); do
    server_requests | grep -q "GET $1" && return 0
    sleep 0.2
  done
  fail "$2; requests: $(server_requests)"
}
