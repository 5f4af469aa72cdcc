#!/usr/bin/env python3
"""Serves a built page folder on 127.0.0.1:PORT with the headers the README's hosting
section gives, until stopped with Ctrl+C (scripts/web runs it; the page test too).
    scripts/web-server.py PORT FOLDER"""
import errno, functools, http.server, sys

# The strict policy the page runs under: its own scripts and WebAssembly, its own style,
# its pictures and the report's blob: picture, its own files fetched, nothing else.
POLICY = ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
          "img-src 'self' blob:; connect-src 'self'; worker-src 'self'; object-src 'none'; "
          "base-uri 'none'; form-action 'none'")
HEADERS = {
    "Content-Security-Policy": POLICY,
    "X-Content-Type-Options": "nosniff",
    "Referrer-Policy": "no-referrer",
    "Permissions-Policy": "gamepad=(self)",
    # The names stay from build to build: each file is asked again whether it changed
    # (the service worker keeps them for use offline).
    "Cache-Control": "no-cache",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".css": "text/css", ".svg": "image/svg+xml"}

    def end_headers(self):
        for name, value in HEADERS.items():
            self.send_header(name, value)
        super().end_headers()


class Server(http.server.ThreadingHTTPServer):
    # A browser that goes away mid-answer is no fault of the server's.
    def handle_error(self, request, client_address):
        print(f"scripts/web: an answer to {client_address[0]} was cut off: "
              f"{sys.exc_info()[1]}", file=sys.stderr)


def main():
    port, folder = int(sys.argv[1]), sys.argv[2]
    try:
        server = Server(("127.0.0.1", port), functools.partial(Handler, directory=folder))
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            print(f"scripts/web: port {port} is taken: another program serves on it. Stop "
                  f"that one, or serve on another port: scripts/web --port {port + 1}",
                  file=sys.stderr)
        else:
            print(f"scripts/web: cannot serve on port {port}: {error.strerror}", file=sys.stderr)
        sys.exit(1)
    print(f"Serving it on http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
