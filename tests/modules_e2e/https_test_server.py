#!/usr/bin/env python3
"""A local HTTPS server for the module and update-check tests.

    https_test_server.py <served folder> <work folder> <openssl>

Makes, with openssl, a certificate authority ("ca.pem"), a server certificate
for 127.0.0.1 signed by it, and a second authority that signed nothing
("other-ca.pem"), all in the work folder. Serves the served folder on
127.0.0.1 at a free port, logs every request line to "requests.log" in the
work folder, and prints "port <n>" on standard output once it listens.

Paths with a "/stall/" segment answer 200 with a large announced length, send a few
bytes and then nothing, so that a client's stall limit must end the
transfer. Paths with an "/endless/" segment answer 200 with a JSON body that
never ends (no announced length; at most 1 GiB or 60 s), so that a client's
size cap must end it; once the client has hung up, the log gets a line
"endless <path> <bytes sent>". The server runs until it is terminated.
"""

import http.server
import os
import ssl
import subprocess
import sys
import threading
import time


OPENSSL = 'openssl'


def openssl(*args, cwd):
    subprocess.run([OPENSSL, *args], cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_authority(name, cwd):
    openssl('req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '2', '-subj', '/CN=' + name,
            '-addext', 'basicConstraints=critical,CA:TRUE', '-addext', 'keyUsage=critical,keyCertSign,cRLSign',
            '-keyout', name + '-key.pem', '-out', name + '.pem', cwd=cwd)


def make_certificates(work):
    make_authority('ca', work)
    make_authority('other-ca', work)
    with open(os.path.join(work, 'server.ext'), 'w', encoding='ascii') as ext:
        ext.write('subjectAltName=IP:127.0.0.1,DNS:localhost\n'
                  'basicConstraints=CA:FALSE\n'
                  'keyUsage=digitalSignature,keyEncipherment\n'
                  'extendedKeyUsage=serverAuth\n')
    openssl('req', '-newkey', 'rsa:2048', '-nodes', '-subj', '/CN=127.0.0.1',
            '-keyout', 'server-key.pem', '-out', 'server.csr', cwd=work)
    openssl('x509', '-req', '-in', 'server.csr', '-CA', 'ca.pem', '-CAkey', 'ca-key.pem', '-CAcreateserial',
            '-days', '2', '-extfile', 'server.ext', '-out', 'server.pem', cwd=work)


class Handler(http.server.SimpleHTTPRequestHandler):
    log_path = None
    log_lock = threading.Lock()

    def log_message(self, format, *args):
        pass

    def log_request(self, code='-', size='-'):
        with Handler.log_lock, open(Handler.log_path, 'a', encoding='utf-8') as log:
            log.write('%s %s\n' % (self.requestline, code))

    def do_GET(self):
        if '/stall/' in self.path:
            self.log_request(200)
            self.send_response_only(200)
            self.send_header('Content-Length', '1000000')
            self.end_headers()
            self.wfile.write(b'\x1f\x8b')
            self.wfile.flush()
            time.sleep(30)
            return
        if '/endless/' in self.path:
            self.send_endless_body()
            return
        super().do_GET()

    def send_endless_body(self):
        self.log_request(200)
        self.send_response_only(200)
        self.send_header('Content-Type', 'application/json')
        self.end_headers()
        self.close_connection = True
        sent = 0
        chunk = b' ' * 65536
        deadline = time.monotonic() + 60
        try:
            self.wfile.write(b'{"schema": 2, "modules": [')
            while sent < (1 << 30) and time.monotonic() < deadline:
                self.wfile.write(chunk)
                sent += len(chunk)
        except OSError:
            pass
        with Handler.log_lock, open(Handler.log_path, 'a', encoding='utf-8') as log:
            log.write('endless %s %d\n' % (self.path.split('?')[0], sent))


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # Clients that give up on purpose (a size cap, a stall limit, an
        # untrusted certificate) are part of the tests, not failures.
        pass


def main():
    global OPENSSL
    served, work, OPENSSL = sys.argv[1], sys.argv[2], sys.argv[3]
    make_certificates(work)
    Handler.log_path = os.path.join(work, 'requests.log')
    open(Handler.log_path, 'w').close()
    handler = lambda *args, **kwargs: Handler(*args, directory=served, **kwargs)
    server = Server(('127.0.0.1', 0), handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(work, 'server.pem'), os.path.join(work, 'server-key.pem'))
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print('port %d' % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == '__main__':
    main()
