#!/usr/bin/env python3
"""A stand-in update server for the tests, on 127.0.0.1.

Each request is appended to the log as one JSON line (method, path, headers in order, body as
hex). The answer is chosen by the request's app_key from the replies file, read afresh for every
request so a test can change it while the server runs:
  {"<app_key or *>": {"status": 200, "body": "<text>", "size": N, "close": true}}
"size" sends N bytes of "x" instead of the body; "close" drops the connection unanswered;
"delay" waits that many seconds first.
The chosen port is written to the port file once the server listens.
"""
import argparse
import http.server
import json
import ssl
import time
import urllib.parse


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--port-file", required=True)
    ap.add_argument("--replies", required=True)
    ap.add_argument("--log", required=True)
    ap.add_argument("--cert")
    ap.add_argument("--key")
    args = ap.parse_args()

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *a):
            pass

        def answer(self):
            length = int(self.headers.get("Content-Length") or 0)
            body = self.rfile.read(length) if length > 0 else b""
            with open(args.log, "a") as f:
                f.write(json.dumps({
                    "method": self.command,
                    "path": self.path,
                    "headers": [[k, v] for k, v in self.headers.items()],
                    "body": body.hex(),
                }) + "\n")
            try:
                with open(args.replies) as f:
                    replies = json.load(f)
            except (OSError, ValueError):
                replies = {}
            fields = urllib.parse.parse_qs(body.rstrip(b"\0").decode("utf-8", "replace"))
            key = (fields.get("app_key") or [""])[0]
            reply = replies.get(key, replies.get("*", {"status": 404, "body": ""}))
            if reply.get("delay"):
                time.sleep(reply["delay"])
            if reply.get("close"):
                self.close_connection = True
                return
            data = b"x" * reply["size"] if "size" in reply else reply.get("body", "").encode()
            self.send_response(reply.get("status", 200))
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        do_POST = answer
        do_GET = answer

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    with open(args.port_file + ".tmp", "w") as f:
        f.write(str(server.server_address[1]))
    import os
    os.replace(args.port_file + ".tmp", args.port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
