"""A push service stood in for on 127.0.0.1: HTTPS with a certificate the test makes, one endpoint
per subscription at /p/NAME. Each message's VAPID header is checked and its body decrypted with the
subscription's private key; the answer is the one the subscription was given: 201, 429 once and
then 201 ("busy"), or 410 ("gone"). With check=False it only counts (for the benchmark)."""

import base64
import datetime
import ipaddress
import os
import ssl
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.x509.oid import NameOID

from webpush_check import check_vapid, decrypt, new_receiver


def make_certificate(folder):
    """A self-signed certificate for 127.0.0.1 and its key, as PEM files; (cert, key) paths."""
    key = ec.generate_private_key(ec.SECP256R1())
    name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "push stand-in")])
    now = datetime.datetime.now(datetime.timezone.utc)
    cert = (x509.CertificateBuilder().subject_name(name).issuer_name(name)
            .public_key(key.public_key()).serial_number(x509.random_serial_number())
            .not_valid_before(now - datetime.timedelta(minutes=5))
            .not_valid_after(now + datetime.timedelta(days=1))
            .add_extension(x509.SubjectAlternativeName([x509.IPAddress(ipaddress.ip_address("127.0.0.1"))]),
                           critical=False)
            .add_extension(x509.BasicConstraints(ca=True, path_length=None), critical=True)
            .sign(key, hashes.SHA256()))
    cert_path, key_path = os.path.join(folder, "standin.pem"), os.path.join(folder, "standin.key")
    with open(cert_path, "wb") as f:
        f.write(cert.public_bytes(serialization.Encoding.PEM))
    with open(key_path, "wb") as f:
        f.write(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                                  serialization.NoEncryption()))
    return cert_path, key_path


class Receiver:
    """One browser's subscription: its keys, how the service answers it, what reached it."""

    def __init__(self, name, behaviour="ok"):
        self.name = name
        self.behaviour = behaviour
        self.private, self.p256dh, auth = new_receiver()
        self.auth = auth
        self.auth_text = base64.urlsafe_b64encode(auth).rstrip(b"=").decode()
        self.requests = []   # (status answered, headers) of each request
        self.messages = []   # the decrypted payloads answered 201

    def keys(self):
        return {"p256dh": self.p256dh, "auth": self.auth_text}


class StandIn:
    def __init__(self, folder, check=True):
        self.cert, key = make_certificate(folder)
        self.check = check
        self.receivers = {}
        self.problems = []
        self.count = 0
        self.lock = threading.Lock()
        self.server = ThreadingHTTPServer(("127.0.0.1", 0), self._handler())
        self.server.daemon_threads = True
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(self.cert, key)
        self.server.socket = context.wrap_socket(self.server.socket, server_side=True)
        self.port = self.server.server_address[1]
        self.origin = f"https://127.0.0.1:{self.port}"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def add(self, name, behaviour="ok"):
        receiver = Receiver(name, behaviour)
        self.receivers[name] = receiver
        return receiver

    def endpoint(self, name):
        return f"{self.origin}/p/{name}"

    def stop(self):
        self.server.shutdown()
        self.server.server_close()

    def _answer(self, name, headers, body):
        """The status for one request, and what it carried, noted."""
        with self.lock:
            self.count += 1
            if not self.check:
                return 201
            receiver = self.receivers.get(name)
            if receiver is None:
                self.problems.append(f"a message for unknown {name}")
                return 404
            problem = check_vapid(headers.get("Authorization", ""), self.origin)
            if problem:
                self.problems.append(f"{name}: {problem}")
                return 403
            status = 201
            if receiver.behaviour == "gone":
                status = 410
            elif receiver.behaviour == "busy" and not receiver.requests:
                status = 429
            receiver.requests.append((status, dict(headers)))
            if status == 201:
                try:
                    receiver.messages.append(decrypt(body, receiver.private, receiver.auth).decode())
                except Exception as error:  # noqa: BLE001 - any failure is the finding
                    self.problems.append(f"{name}: cannot decrypt: {error}")
            return status

    def _handler(self):
        standin = self

        class Handler(BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def do_POST(self):
                body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
                name = self.path.rsplit("/", 1)[-1]
                status = standin._answer(name, self.headers, body)
                self.send_response(status)
                if status == 429:
                    self.send_header("Retry-After", "1")
                self.send_header("Content-Length", "0")
                self.end_headers()

            def log_message(self, *args):
                pass

        return Handler
