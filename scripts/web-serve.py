#!/usr/bin/env python3
"""Serves the web build on 127.0.0.1 with the content types browsers need (the .wasm, the manifest, the service
worker) and no caching, so a rebuilt page is picked up at once.

usage: web-serve.py FOLDER [PORT] [--quiet]
"""
import functools
import http.server
import socket
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
        ".json": "application/json",
        ".txt": "text/plain; charset=utf-8",
        ".html": "text/html; charset=utf-8",
    }
    quiet = False

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)


def main():
    args = [a for a in sys.argv[1:] if a != "--quiet"]
    if not args:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    folder = args[0]
    port = int(args[1]) if len(args) > 1 else 8080
    Handler.quiet = "--quiet" in sys.argv
    handler = functools.partial(Handler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    print(f"web: serving {folder} at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops)", flush=True)
    print("web: only this machine can open it. To play on a phone on the same network, serve it on this\n"
          "     machine's network address yourself (for example python3 -m http.server --bind ADDRESS in\n"
          "     the build folder) and open http://ADDRESS:PORT/ on the phone; browsers keep the offline copy\n"
          "     and 'add to home screen' for https or 127.0.0.1 pages only.", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
