#!/usr/bin/env bash
# Serves a folder over HTTP on 127.0.0.1 and prints the page's address first:
#   serve.sh DIR [PORT]    (PORT 0, or none, picks a free port)
# The tests start it too, and read the address from its first line.
set -eu
dir=$1
port=${2:-0}
exec python3 -u - "$dir" "$port" <<'PY'
import functools, http.server, sys
directory, port = sys.argv[1], int(sys.argv[2])

class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

# A visitor who leaves while the dictionary still streams closes the
# connection under a response: nothing to report.
class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)

handler = functools.partial(Quiet, directory=directory)
with Server(("127.0.0.1", port), handler) as server:
    print("wordsnake page at http://127.0.0.1:%d/ (Ctrl-C ends)" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
PY
