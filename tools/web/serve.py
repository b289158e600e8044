#!/usr/bin/env python3
"""Serves the browser page's folder on the loopback address as a host should:
to a browser that accepts it, a file's precompressed copy beside it (FILE.br,
else FILE.gz, written by the build) with Content-Encoding, the file's own
type and Vary: Accept-Encoding; otherwise the file itself. WebAssembly goes
out as application/wasm, which streaming compilation needs. docs/web.md has
the same rules for another server.
    serve.py DIR PORT
"""
import http.server
import os
import sys

ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
TYPES = {".wasm": "application/wasm", ".data": "application/octet-stream", ".js": "text/javascript",
         ".html": "text/html; charset=utf-8"}


def accepted(header):
    out = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = params.strip()
        if q.startswith("q=") and q[2:].strip() in ("0", "0.0", "0.00", "0.000"):
            continue
        out.add(name.strip().lower())
    return out


class Handler(http.server.SimpleHTTPRequestHandler):
    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1], None) or super().guess_type(path)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        if os.path.splitext(self.path.split("?")[0])[1] in TYPES:
            self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isfile(path):
            take = accepted(self.headers.get("Accept-Encoding"))
            for name, ext in ENCODINGS:
                packed = path + ext
                # A copy older than its file is stale: the file itself goes out
                # (brotli stamps its copy with the file's time in whole seconds).
                if name in take and os.path.isfile(packed) and os.path.getmtime(packed) + 1 >= os.path.getmtime(path):
                    f = open(packed, "rb")
                    size = os.fstat(f.fileno()).st_size
                    self.send_response(200)
                    self.send_header("Content-Type", self.guess_type(path))
                    self.send_header("Content-Encoding", name)
                    self.send_header("Content-Length", str(size))
                    self.send_header("Last-Modified", self.date_time_string(os.path.getmtime(path)))
                    self.end_headers()
                    return f
        return super().send_head()

    def log_message(self, fmt, *args):
        sys.stderr.write("web: %s\n" % (fmt % args))


def main(folder, port):
    handler = lambda *a, **k: Handler(*a, directory=folder, **k)  # noqa: E731
    with http.server.ThreadingHTTPServer(("127.0.0.1", int(port)), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
