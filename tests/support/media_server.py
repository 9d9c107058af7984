#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1 for the downloader tests.

usage: media_server.py FOLDER RATE
Prints the port it listens on as its first line. Paths under /slow/ serve the same files at
RATE bytes per second per connection, so downloads take long enough to be watched and stopped.
/r/video is a hostile site's link: it redirects to a page whose last path segment holds a line
break and tabs, which the download tool takes as the video's id and prints raw.
/same/NAME is a page titled "Same Title" that plays /NAME: two such pages are two videos whose
uploader and title are the same.
Paths under /hang/ are never answered: the server prints "hang PATH" and holds the connection
until the client drops it, so a client can be caught while it waits.
"""
import http.server
import os
import socketserver
import sys
import time

FOLDER = sys.argv[1]
RATE = int(sys.argv[2])
CHUNK = 4096
HOSTILE = "/p/a%0Ab%09--exec%09touch${IFS}executed%09x"
HOSTILE_PAGE = (b'<html><head><title>Redirected</title></head><body>'
                b'<video src="/clip.mp4"></video></body></html>\n')


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=FOLDER, **kwargs)

    def log_message(self, *args):
        pass

    def do_GET(self):
        if self.path.startswith("/hang/"):
            print("hang " + self.path, flush=True)
            while self.rfile.read(1):
                pass
            self.close_connection = True
            return
        if self.path == "/r/video":
            self.send_response(302)
            self.send_header("Location", HOSTILE)
            self.end_headers()
            return
        if self.path.startswith("/p/"):
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(HOSTILE_PAGE)))
            self.end_headers()
            self.wfile.write(HOSTILE_PAGE)
            return
        if self.path.startswith("/same/"):
            page = ('<html><head><title>Same Title</title></head><body><video src="/%s">'
                    '</video></body></html>\n' % self.path[len("/same/"):]).encode()
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(page)))
            self.end_headers()
            self.wfile.write(page)
            return
        super().do_GET()

    def translate_path(self, path):
        self.slow = path.startswith("/slow/")
        if self.slow:
            path = path[len("/slow"):]
        return super().translate_path(path)

    def copyfile(self, source, outputfile):
        if not self.slow:
            return super().copyfile(source, outputfile)
        started = time.monotonic()
        sent = 0
        while True:
            data = source.read(CHUNK)
            if not data:
                return
            outputfile.write(data)
            sent += len(data)
            ahead = sent / RATE - (time.monotonic() - started)
            if ahead > 0:
                time.sleep(ahead)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def handle_error(self, request, client_address):
        # A client that stops a download drops its connection; that is expected here.
        pass


with Server(("127.0.0.1", 0), Handler) as server:
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
