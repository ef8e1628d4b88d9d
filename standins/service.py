"""A stand-in for the telemetry service, on loopback and a free port.

The service's address has no port, so the stand-in poses as the proxy that libcurl takes from `https_proxy`: it answers
CONNECT and then speaks TLS itself. The DLL that ships reaches it that way, with no switch for testing.
"""

import datetime
import json
import ssl
import tempfile
import threading
from dataclasses import dataclass
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import rsa

API = "/tool-telemetry-api/v1/"


@dataclass
class Answer:
    body: bytes = b""
    status: int = 200
    location: str = ""
    break_off: bool = False  # promise more than `body`, then hang up


@dataclass
class Request:
    method: str
    path: str
    content_type: str
    body: bytes


def make_certificate(host):
    """A new self-signed certificate for `host`, and its key, both as PEM."""
    key = rsa.generate_private_key(public_exponent=65537, key_size=2048)
    name = x509.Name([x509.NameAttribute(x509.NameOID.COMMON_NAME, host[:64])])
    now, day = datetime.datetime.now(datetime.timezone.utc), datetime.timedelta(days=1)
    certificate = (
        x509.CertificateBuilder(name, name, key.public_key(), x509.random_serial_number(), now - day, now + day)
        .add_extension(x509.SubjectAlternativeName([x509.DNSName(host)]), critical=False)
        .sign(key, hashes.SHA256())
    )
    pem, plain = serialization.Encoding.PEM, serialization.NoEncryption()
    return certificate.public_bytes(pem), key.private_bytes(pem, serialization.PrivateFormat.PKCS8, plain)


class LoopbackServer(ThreadingHTTPServer):
    """Serves on a thread of its own, from its creation until it is closed."""

    def __init__(self, handler):
        super().__init__(("127.0.0.1", 0), handler)
        self.address = f"http://127.0.0.1:{self.server_port}"
        threading.Thread(target=self.serve_forever, kwargs={"poll_interval": 0.02}, daemon=True).start()

    def server_close(self):
        self.shutdown()
        super().server_close()


class QuietHandler(BaseHTTPRequestHandler):
    disable_nagle_algorithm = True

    def read_body(self):
        return self.rfile.read(int(self.headers.get("Content-Length", 0)))

    def send(self, answer):
        self.send_response(answer.status)
        self.send_header("Content-Length", str(len(answer.body) + answer.break_off))
        if answer.location:
            self.send_header("Location", answer.location)
        self.end_headers()
        self.wfile.write(answer.body)

    def log_message(self, *_):
        pass


class Service(LoopbackServer):
    """Offers `keys` to whoever asks. `answers` (by path) may be changed, and `received` lists the requests."""

    def __init__(self, host, keys):
        self.answers = {
            API + "init": Answer(b"stand-in-run"),
            API + "intermediate": Answer(json.dumps({"message": keys}).encode()),
            API + "finish": Answer(),
        }
        self.received = []
        self.certificate, key = make_certificate(host)
        self.tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        with tempfile.NamedTemporaryFile() as file:  # Python reads certificates from files only
            file.write(self.certificate + key)
            file.flush()
            self.tls.load_cert_chain(file.name)
        super().__init__(_Handler)


class _Handler(QuietHandler):
    def do_CONNECT(self):
        self.send_response(200)
        self.end_headers()
        try:
            with self.server.tls.wrap_socket(self.connection, server_side=True) as tunnel:
                _Handler(tunnel, self.client_address, self.server)
        except OSError:
            pass  # the client refused the certificate or hung up, which is its right

    def do_POST(self):
        self.server.received.append(
            Request(self.command, self.path, self.headers.get("Content-Type", ""), self.read_body())
        )
        self.send(self.server.answers.get(self.path, Answer(status=404)))

    do_GET = do_POST  # a redirect turns a POST into a GET
