"""A PC on the unit's network, written from docs/pc-link.md. It shares nothing with the unit but the .proto file."""

import base64
import collections
import importlib
import pathlib
import socket
import struct
import subprocess
import sys
import tempfile
import time
import uuid

PORT = 7734
PATIENCE = 30  # seconds; only a test that has already failed waits this long
NULL, PROTOBUF, EXPLICIT = 0, 1 << 56, 3 << 56
PAYLOAD_SIZE, SERIALIZER, SEQUENCE = 0, 1, 2
PACKET_TYPE, CONFIRMATION_REQUIRED = 0, 1


def _load_messages():
    folder = pathlib.Path(__file__).resolve().parents[3] / "src/PcLink/FileTransfer"
    with tempfile.TemporaryDirectory() as generated:
        subprocess.run(["protoc", f"-I{folder}", f"--python_out={generated}", "FileTransfer.proto"], check=True)
        sys.path.insert(0, generated)
        return importlib.import_module("FileTransfer_pb2")


messages = _load_messages()
Packet = collections.namedtuple("Packet", "type numbers texts payload")


def counted(data):
    return struct.pack("<i", len(data)) + data


def header(numbers, texts):
    return (struct.pack("<i", len(numbers)) + b"".join(struct.pack("<iq", *item) for item in numbers.items()) +
            struct.pack("<i", len(texts)) +
            b"".join(struct.pack("<i", key) + counted(text.encode()) for key, text in texts.items()))


def frame(packet_type, payload, serializer=PROTOBUF, sequence=0, announced=None, texts=None):
    size = len(payload) if announced is None else announced
    head = header({PAYLOAD_SIZE: size, SERIALIZER: serializer, SEQUENCE: sequence},
                  {PACKET_TYPE: packet_type, **(texts or {})})
    return bytes([len(head)]) + head + payload


class Reader:
    def __init__(self, data):
        self.data = data

    def take(self, count):
        if len(self.data) < count:
            raise EOFError
        taken, self.data = self.data[:count], self.data[count:]
        return taken

    def number(self, layout="<i"):
        return struct.unpack(layout, self.take(struct.calcsize(layout)))[0]

    def counted(self):
        return self.take(self.number())


def read_packet(take):
    length = 0
    while length == 0:
        length = take(1)[0]
    head = Reader(take(length))
    numbers = dict((head.number(), head.number("<q")) for _ in range(head.number()))
    texts = dict((head.number(), head.counted().decode()) for _ in range(head.number()))
    assert head.data == b""
    return Packet(texts[PACKET_TYPE], numbers, texts, take(numbers[PAYLOAD_SIZE]))


def short_guid(guid_bytes):
    return base64.urlsafe_b64encode(guid_bytes).decode()[:22]


def discover(address, noise=()):
    """Broadcasts as a PC does, and gives the identifier and the listeners of the unit that answers from `address`."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as udp:
        udp.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
        udp.settimeout(PATIENCE)
        for datagram in noise:
            udp.sendto(datagram, (address, 10000))
            time.sleep(0.05)
        for port in range(10000, 10021):
            udp.sendto(frame("PeerDiscovery", b"", NULL), ("127.255.255.255", port))
        sender = None
        while sender != address:  # other tests' units answer too
            datagram, (sender, _) = udp.recvfrom(65536)
    packet = read_packet(Reader(datagram).take)
    assert packet.type == "PeerDiscovery"
    answer = Reader(packet.payload)
    identifier = short_guid(answer.take(16))
    entries = [Reader(answer.counted()) for _ in range(answer.number())]
    return identifier, [(entry.number(), socket.inet_ntoa(entry.counted()), entry.number()) for entry in entries]


def file_id(application, technique=None, name=None, category=messages.DataFiles):
    return messages.TarvFileId(FileCategory=category, Application=application, Technique=technique, Filename=name)


class Pc:
    def __init__(self, address, identifier=None, advertised_port=None, shake_hands=True):
        self.socket = socket.create_connection((address, PORT), PATIENCE)
        self.socket.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.stream = self.socket.makefile("rb")
        self.sequence = 0
        self.port = advertised_port or self.socket.getsockname()[1]
        if shake_hands:
            self.shake_hands(identifier)

    def close(self):
        self.stream.close()
        self.socket.close()

    def take(self, count):
        data = self.stream.read(count)
        if len(data) < count:
            raise EOFError
        return data

    def send(self, packet_type, payload, serializer=PROTOBUF, **rest):
        self.sequence += 1
        data = payload if isinstance(payload, bytes) else payload.SerializeToString()
        self.socket.sendall(frame(packet_type, data, serializer, self.sequence, **rest))
        return self.sequence

    def expect(self, packet_type, message=None):
        packet = read_packet(self.take)
        while packet.type == "AliveTestPacket-Request" != packet_type:
            self.send("AliveTestPacket-Reply", b"", EXPLICIT)
            packet = read_packet(self.take)
        assert packet.type == packet_type, f"{packet.type} came in place of {packet_type}"
        return message.FromString(packet.payload) if message else packet

    def await_close(self):
        """Waits for the unit to close the connection, and gives what was still on its way."""
        try:
            return self.stream.read()
        except ConnectionResetError:
            return b""

    def introduce(self, identifier=None, port=None):
        self.identifier = identifier or short_guid(uuid.uuid4().bytes_le)
        self.send("ConnectionSetup", struct.pack("<i", 1) + counted(self.identifier.encode()) + counted(b"127.0.0.1") +
                  struct.pack("<i?i", port or self.port, False, 1), EXPLICIT)

    def shake_hands(self, identifier=None):
        self.introduce(identifier)
        record = Reader(self.expect("ConnectionSetup").payload)
        assert record.number() == 1
        self.unit_identifier = record.counted().decode()
        self.unit_end_point = (record.counted().decode(), record.number())
        assert record.data == b"\x01\x01\x00\x00\x00"

    def structure(self):
        self.send("Message", b"\x0a\x13RequestDirStructure")
        return self.expect("DirStructure", messages.DirectoryStructure)

    def listing(self, folder):
        self.send("RequestFiles", folder)
        listing = self.expect("FileList", messages.FolderListing)
        assert listing.Id == folder
        return {file.Name: file for file in listing.Files}

    def download(self, file):
        self.send("DownloadRequest", file)
        data = self.expect("PartialFileData")
        assert data.numbers[SERIALIZER] == PROTOBUF
        assert self.expect("PartialFileDataInfo", messages.SendInfo) == messages.SendInfo(
            File=file, TotalBytes=len(data.payload), PacketSequenceNumber=data.numbers[SEQUENCE])
        return data.payload

    def send_block(self, file, total, start, data, description_first=False):
        info = messages.SendInfo(File=file, BytesStart=start, TotalBytes=total,
                                 PacketSequenceNumber=self.sequence + (2 if description_first else 1))
        packets = [("PartialFileData", data), ("PartialFileDataInfo", info)]
        for packet in reversed(packets) if description_first else packets:
            self.send(*packet)

    def upload(self, file, data):
        self.send_block(file, len(data), 0, data)
        assert self.expect("UploadSuccess", messages.TarvFileId) == file

    def expect_silence(self, seconds=0.3):
        self.socket.settimeout(seconds)
        try:
            raise AssertionError(f"the unit sent {self.socket.recv(200, socket.MSG_PEEK)}")
        except TimeoutError:
            self.socket.settimeout(PATIENCE)
