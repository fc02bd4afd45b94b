"""What a push service checks of a message, with python3-cryptography: the VAPID header
(RFC 8292) and the aes128gcm body (RFC 8291), for the tests and the stand-in service."""

import base64
import json

from cryptography.exceptions import InvalidSignature
from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.hazmat.primitives.asymmetric.utils import encode_dss_signature
from cryptography.hazmat.primitives.ciphers.aead import AESGCM
from cryptography.hazmat.primitives.kdf.hkdf import HKDF
from cryptography.hazmat.primitives.serialization import Encoding, PublicFormat


def b64url(text):
    return base64.urlsafe_b64decode(text + "=" * (-len(text) % 4))


def check_vapid(header, audience, subject=None, expires=None):
    """None when the header is valid for the audience, else what is wrong."""
    if not header.startswith("vapid t=") or ", k=" not in header:
        return "not a vapid header: " + header
    token, key = header[len("vapid t="):].split(", k=", 1)
    parts = token.split(".")
    if len(parts) != 3:
        return "the token is not a JWT"
    head = json.loads(b64url(parts[0]))
    claims = json.loads(b64url(parts[1]))
    if head != {"typ": "JWT", "alg": "ES256"}:
        return "header %r" % head
    if claims.get("aud") != audience:
        return "audience %r" % claims.get("aud")
    if subject is not None and claims.get("sub") != subject:
        return "subject %r" % claims.get("sub")
    if expires is not None and claims.get("exp") != expires:
        return "expiry %r" % claims.get("exp")
    public = ec.EllipticCurvePublicKey.from_encoded_point(ec.SECP256R1(), b64url(key))
    raw = b64url(parts[2])
    if len(raw) != 64:
        return "the signature is not 64 bytes"
    signature = encode_dss_signature(int.from_bytes(raw[:32], "big"), int.from_bytes(raw[32:], "big"))
    try:
        public.verify(signature, (parts[0] + "." + parts[1]).encode(), ec.ECDSA(hashes.SHA256()))
    except InvalidSignature:
        return "the signature does not verify"
    return None


def new_receiver():
    """A browser's subscription keys: (private key, p256dh text, auth bytes)."""
    import os
    private = ec.generate_private_key(ec.SECP256R1())
    point = private.public_key().public_bytes(Encoding.X962, PublicFormat.UncompressedPoint)
    auth = os.urandom(16)
    return private, base64.urlsafe_b64encode(point).rstrip(b"=").decode(), auth


def decrypt(body, private, auth):
    """The plaintext of an aes128gcm body with a single record, as a browser reads it."""
    salt, record_size, id_length = body[:16], int.from_bytes(body[16:20], "big"), body[20]
    sender = body[21:21 + id_length]
    sealed = body[21 + id_length:]
    if record_size < 18 or len(sealed) > record_size:
        raise ValueError("bad record size")
    receiver_point = private.public_key().public_bytes(Encoding.X962, PublicFormat.UncompressedPoint)
    shared = private.exchange(ec.ECDH(), ec.EllipticCurvePublicKey.from_encoded_point(ec.SECP256R1(), sender))
    info = b"WebPush: info\x00" + receiver_point + sender
    ikm = HKDF(hashes.SHA256(), 32, auth, info).derive(shared)
    key = HKDF(hashes.SHA256(), 16, salt, b"Content-Encoding: aes128gcm\x00").derive(ikm)
    nonce = HKDF(hashes.SHA256(), 12, salt, b"Content-Encoding: nonce\x00").derive(ikm)
    record = AESGCM(key).decrypt(nonce, sealed, None).rstrip(b"\x00")
    if not record.endswith(b"\x02"):
        raise ValueError("not the last record")
    return record[:-1]
