#!/usr/bin/env python3
"""A scripted stand-in for the requirements server, on 127.0.0.1 only.

Usage: visure_server.py SCRIPT.json
The script is {"routes": [route, ...]}; the first route that matches a request answers it:
  "method", "path" (with its query), optional "when" (members the JSON body must hold),
  optional "times" (answers that many requests, then is passed over),
  "status" (200), "reason", "body" (JSON, sent compact) or "raw" (text), "headers", "delay" (s).
An unmatched request gets 404. Prints "PORT <n>" once listening, then one line per request:
  "REQUEST " + JSON {"method", "path", "authorization", "contentType", "body"}.
"""
import json
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

with open(sys.argv[1], encoding="utf-8") as f:
    ROUTES = json.load(f)["routes"]
LOCK = threading.Lock()


def pick(method, path, body):
    try:
        parsed = json.loads(body) if body else None
    except ValueError:
        parsed = None
    with LOCK:
        for route in ROUTES:
            if route.get("method", "GET") != method or route["path"] != path:
                continue
            when = route.get("when")
            if when and not (isinstance(parsed, dict) and all(parsed.get(k) == v for k, v in when.items())):
                continue
            if "times" in route:
                if route["times"] <= 0:
                    continue
                route["times"] -= 1
            return route
    return None


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # Headers and body leave in separate writes: without this, delayed acknowledgements hold
    # each reply back by tens of milliseconds.
    disable_nagle_algorithm = True

    def log_message(self, *args):
        pass

    def _answer(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length).decode("utf-8", "replace") if length else ""
        # The target as sent (the handler's own path collapses leading slashes).
        target = self.requestline.split(" ")[1] if " " in self.requestline else self.path
        record = {"method": self.command, "path": target,
                  "authorization": self.headers.get("Authorization", ""),
                  "contentType": self.headers.get("Content-Type", ""), "body": body}
        with LOCK:  # one whole line per request, whatever the threads
            sys.stdout.write("REQUEST " + json.dumps(record) + "\n")
            sys.stdout.flush()
        route = pick(self.command, target, body)
        if route is None:
            route = {"status": 404, "raw": ""}
        if route.get("delay"):
            time.sleep(route["delay"])
        if "body" in route:
            payload = json.dumps(route["body"], separators=(",", ":")).encode("utf-8")
        else:
            payload = route.get("raw", "").encode("utf-8")
        self.send_response(route.get("status", 200), route.get("reason"))
        for name, value in route.get("headers", {}).items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(payload)))
        self.end_headers()
        try:
            self.wfile.write(payload)
        except (BrokenPipeError, ConnectionResetError):
            pass

    do_GET = do_POST = do_PUT = do_DELETE = _answer


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print("PORT %d" % server.server_address[1], flush=True)
server.serve_forever()
