#!/usr/bin/env python3
"""The page's folder served as web/serve.sh serves it, with faults on call.

    faulty_server.py DIR

Prints the page's address first, as serve.sh does, then reads commands on
its standard input, one a line, and answers each with a line "ok":

    refuse            stop listening: every connection is refused
    accept            listen again, on the same port
    rule REGEX FAULT [N]  a request whose path matches REGEX gets FAULT (the
                      first N such requests only, when N is given):
                        404         a 404 answer
                        drop        the connection closed before any answer
                        cut         the file's headers, then half its bytes, then the end
                        half        a 200 answer with the first half of the file
                        html        a 200 answer with an HTML error page
                        delay=MS    the answer, MS milliseconds late
    clear             no rules
"""
import functools
import http.server
import re
import socket
import sys
import threading
import time

directory = sys.argv[1]
rules = []  # [compiled REGEX, FAULT, requests left or None]
lock = threading.Lock()

HTML_PAGE = (b"<!DOCTYPE html>\n<html><head><title>Not Found</title></head>"
             b"<body><h1>Not Found</h1><p>The requested URL was not found on this server.</p>"
             b"</body></html>\n")


def fault_for(path):
    with lock:
        for rule in rules:
            pattern, fault, left = rule
            if pattern.search(path) and left != 0:
                if left is not None:
                    rule[2] = left - 1
                return fault
    return None


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def send_bytes(self, body, content_type="application/octet-stream"):
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def file_bytes(self):
        with open(self.translate_path(self.path), "rb") as f:
            return f.read()

    def do_GET(self):
        fault = fault_for(self.path.split("?")[0])
        if fault is None:
            return super().do_GET()
        if fault.startswith("delay="):
            time.sleep(int(fault[6:]) / 1000)
            return super().do_GET()
        if fault == "404":
            return self.send_error(404, "File not found")
        if fault == "drop":
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return None
        if fault == "html":
            return self.send_bytes(HTML_PAGE, "text/html")
        body = self.file_bytes()
        if fault == "half":
            return self.send_bytes(body[: len(body) // 2])
        if fault == "cut":
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return None
        return self.send_error(500, "Unknown fault " + fault)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        if not isinstance(sys.exc_info()[1], (ConnectionError, OSError)):
            super().handle_error(request, client_address)


handler = functools.partial(Handler, directory=directory)
server = Server(("127.0.0.1", 0), handler)
port = server.server_address[1]
threading.Thread(target=server.serve_forever, daemon=True).start()
print("wordsnake page at http://127.0.0.1:%d/ (Ctrl-C ends)" % port, flush=True)

for line in sys.stdin:
    words = line.split()
    if not words:
        continue
    if words[0] == "refuse" and server is not None:
        server.shutdown()
        server.server_close()
        server = None
    elif words[0] == "accept" and server is None:
        server = Server(("127.0.0.1", port), handler)
        threading.Thread(target=server.serve_forever, daemon=True).start()
    elif words[0] == "rule":
        with lock:
            rules.append([re.compile(words[1]), words[2], int(words[3]) if len(words) > 3 else None])
    elif words[0] == "clear":
        with lock:
            rules.clear()
    print("ok", flush=True)
