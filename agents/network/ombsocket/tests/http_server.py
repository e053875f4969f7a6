#!/usr/bin/python3
"""An HTTP server for the REST client's tests, on 127.0.0.1 and a port of the system's choice.

Prints "LISTENING <port>", then one line per request: "REQUEST <method> <path> <body length>
<body hex or -> <user agent> <X-Test header or ->". Paths:
    /text            200 "hello"
    /missing         404 with a small page
    /error           500 "boom"
    /redirect        302 to /text
    /big?n=<count>   200, <count> bytes sent in blocks of 1,000 (chunked)
    /slow            answers after 5 seconds
    /echo            200 "<method> <length> <hex of the body>" (any method)
    anything else    200 "<method> done"
"""
import http.server
import sys
import time


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    def answer(self, status, content, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(content)))
        self.end_headers()
        self.wfile.write(content)

    def handle_any(self):
        body = self.body()
        sys.stdout.write("REQUEST %s %s %d %s %s %s\n" % (self.command, self.path, len(body), body.hex() or "-",
                                                           self.headers.get("User-Agent", "-"),
                                                           self.headers.get("X-Test", "-")))
        sys.stdout.flush()
        path = self.path
        if path == "/text":
            self.answer(200, b"hello")
        elif path == "/missing":
            self.answer(404, b"<html>not here</html>")
        elif path == "/error":
            self.answer(500, b"boom")
        elif path == "/redirect":
            self.answer(302, b"", [("Location", "/text")])
        elif path.startswith("/big?n="):
            count = int(path[len("/big?n="):])
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            sent = 0
            while sent < count:
                block = bytes((sent + i) % 26 + 97 for i in range(min(1000, count - sent)))
                self.wfile.write(b"%x\r\n%s\r\n" % (len(block), block))
                self.wfile.flush()
                sent += len(block)
            self.wfile.write(b"0\r\n\r\n")
        elif path == "/slow":
            time.sleep(5)
            self.answer(200, b"late")
        elif path == "/echo":
            self.answer(200, b"%s %d %s" % (self.command.encode(), len(body), body.hex().encode()))
        else:
            self.answer(200, b"%s done" % self.command.encode())

    do_GET = do_POST = do_PUT = do_DELETE = handle_any


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
sys.stdout.write("LISTENING %d\n" % server.server_address[1])
sys.stdout.flush()
server.serve_forever()
