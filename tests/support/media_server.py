#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1 for the downloader tests.

usage: media_server.py FOLDER RATE
Prints the port it listens on as its first line. Paths under /slow/ serve the same files at
RATE bytes per second per connection, so downloads take long enough to be watched and stopped.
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


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=FOLDER, **kwargs)

    def log_message(self, *args):
        pass

    def do_GET(self):
        if not self.path.startswith("/hang/"):
            return super().do_GET()
        print("hang " + self.path, flush=True)
        while self.rfile.read(1):
            pass
        self.close_connection = True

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
