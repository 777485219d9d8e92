"""Serves the web site as a phone should get it: each file in the smallest
form the browser accepts (the .br or .gz beside it, with Content-Encoding),
with its Content-Type, and revalidated on every visit (ETag), so a new
version is seen at once and an unchanged file costs a 304.

Usage: serve.py [--host 127.0.0.1] [--port 8000] SITE_DIR
Prints "serving http://HOST:PORT/" once it listens (--port 0 picks a free one).
"""
import argparse
import http.server
import os
import sys
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.png': 'image/png',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
    '.txt': 'text/plain; charset=utf-8',
}
# Preferred first: brotli is the smaller of the two.
ENCODINGS = [('br', '.br'), ('gzip', '.gz')]


def accepted(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses)."""
    allowed = set()
    for part in (header or '').split(','):
        name, _, params = part.strip().partition(';')
        q = 1.0
        for param in params.split(';'):
            key, _, value = param.strip().partition('=')
            if key == 'q':
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            allowed.add(name.strip().lower())
    return allowed


class Handler(http.server.BaseHTTPRequestHandler):
    root = '.'
    protocol_version = 'HTTP/1.1'

    def log_message(self, format, *args):
        pass  # quiet: one line per file would drown the terminal

    def do_HEAD(self):
        self.respond(body=False)

    def do_GET(self):
        self.respond(body=True)

    def respond(self, body):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        name = 'index.html' if path.endswith('/') else path.lstrip('/')
        if path.endswith('/') and path != '/':
            name = path.lstrip('/') + 'index.html'
        file = os.path.realpath(os.path.join(self.root, name))
        if not file.startswith(self.root + os.sep) or name.endswith(('.br', '.gz')) or not os.path.isfile(file):
            return self.fail(404, 'not found')
        encoding, sent = None, file
        allowed = accepted(self.headers.get('Accept-Encoding'))
        for coding, suffix in ENCODINGS:
            if coding in allowed and os.path.isfile(file + suffix):
                encoding, sent = coding, file + suffix
                break
        stat = os.stat(sent)
        tag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}{"-" + encoding if encoding else ""}"'
        headers = {
            'Content-Type': TYPES.get(os.path.splitext(file)[1], 'application/octet-stream'),
            'Cache-Control': 'no-cache',
            'ETag': tag,
            'Vary': 'Accept-Encoding',
            'X-Content-Type-Options': 'nosniff',
        }
        if encoding:
            headers['Content-Encoding'] = encoding
        if tag in [t.strip() for t in (self.headers.get('If-None-Match') or '').split(',')]:
            self.send_response(304)
            for key in ('Cache-Control', 'ETag', 'Vary'):
                self.send_header(key, headers[key])
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        self.send_response(200)
        for key, value in headers.items():
            self.send_header(key, value)
        self.send_header('Content-Length', str(stat.st_size))
        self.end_headers()
        if body:
            with open(sent, 'rb') as source:
                while chunk := source.read(1 << 16):
                    self.wfile.write(chunk)

    def fail(self, code, why):
        text = why.encode()
        self.send_response(code)
        self.send_header('Content-Type', 'text/plain; charset=utf-8')
        self.send_header('Content-Length', str(len(text)))
        self.end_headers()
        if self.command != 'HEAD':
            self.wfile.write(text)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser that goes away mid-file (a closed tab, a test's offline switch) is no error.
        if not isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError)):
            super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--host', default='127.0.0.1', help='address to listen on (default: loopback only)')
    parser.add_argument('--port', type=int, default=8000)
    parser.add_argument('site')
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, 'index.html')):
        sys.exit(f'serve-web: no index.html in {args.site} (make web)')
    Handler.root = os.path.realpath(args.site)
    server = Server((args.host, args.port), Handler)
    host, port = server.server_address[:2]
    print(f'serving http://{host}:{port}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
