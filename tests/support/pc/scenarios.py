"""What a PC does to a unit that is sharing its files: scenarios.py SCENARIO ADDRESS ROOT

ROOT is the simulated unit's folder, in which the scenarios plant files and look for them. The unit may be a test's or the
running application. At a pause the scenario prints a line, and goes on when it is given one.
"""

import os
import pathlib
import random
import select
import socket
import struct
import sys
import time

from pc import *

scenario, address, root = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
data_files = root / "documents/Data Files"
screenshots = root / "pictures/Tarvo"
weld = data_files / "Weld/T1"
noise = random.Random(1).randbytes


def plant(file, content=b"x"):
    file.parent.mkdir(parents=True, exist_ok=True)
    file.write_bytes(content)


def pause(reason):
    print(reason, flush=True)
    sys.stdin.readline()


def eventually(condition):
    deadline = time.monotonic() + PATIENCE
    while not condition():
        assert time.monotonic() < deadline
        time.sleep(0.01)


def upload_buffers():
    return list(root.glob("temp/ReceivedFiles/*"))


def stored_files():
    return {file: file.read_bytes() for area in ("documents", "pictures", "temp") for file in (root / area).rglob("*")
            if file.is_file() and file.suffix != ".log" and file.parent.name != "ReceivedFiles"}


def browse_and_transfer():
    recording = noise(1_000_003)
    plant(weld / "a.tvk", recording)
    os.utime(weld / "a.tvk", (0, 1_700_000_000))
    for name in ("b.TVK", "c.csv", "half_TMP_.tvk"):
        plant(weld / name)
    plant(weld / "empty.tvk", b"")
    (data_files / "Weld/T2").mkdir()
    plant(screenshots / "Tools/shot.jpg")
    (screenshots / "ProbeInfo").mkdir(exist_ok=True)

    identifier, listeners = discover(address)
    assert listeners == [(2, address, 10000)]
    pc = Pc(address)
    assert (pc.unit_identifier, pc.unit_end_point) == (identifier, (address, 7734))

    data, pictures = pc.structure().Categories
    assert (data.Category, pictures.Category) == (messages.DataFiles, messages.Screenshots)
    assert messages.ProductApplication(Name="Weld", Techs=["T1"]) in data.Applications
    assert (data.SpecialFolders, pictures.SpecialFolders) == ([], ["Tools"])
    pause("browsing")

    files = pc.listing(file_id("Weld", "T1"))
    assert {name: file.FileSize for name, file in files.items()} == {"a.tvk": len(recording), "empty.tvk": 0}
    date = files["a.tvk"].DateModified
    assert date.DateTimeTicks == (62_135_596_800 + 1_700_000_000 + 60 * date.OffsetMinutes) * 10**7
    print("offset", date.OffsetMinutes)
    assert list(pc.listing(file_id("Tools", category=messages.Screenshots))) == ["shot.jpg"]
    assert pc.listing(file_id("Weld", "Missing")) == {}
    assert pc.download(file_id("Weld", "T1", "a.tvk")) == recording
    assert pc.download(file_id("Weld", "T1", "empty.tvk")) == b""

    content, file = noise(300_000), file_id("Weld", "T1", "up.tvk")
    for turn, block in enumerate((3, 1, 1, 2)):
        pc.expect_silence()
        assert not (weld / "up.tvk").exists()
        start = (block - 1) * 100_000
        pc.send_block(file, len(content), start, content[start:start + 100_000], description_first=turn % 2)
    assert pc.expect("UploadSuccess", messages.TarvFileId) == file
    assert (weld / "up.tvk").read_bytes() == content

    pc.send_block(file, 5, 0, b"again")
    pc.expect_silence()
    for name, small in (("a.tvk", b"replaced"), ("nothing.tvk", b"")):
        pc.upload(file_id("Weld", "T1", name), small)
        assert (weld / name).read_bytes() == small
    assert (weld / "up.tvk").read_bytes() == content and upload_buffers() == []


def hostile_names_and_sizes():
    plant(weld / "a.tvk", b"kept")
    plant(weld / "half_TMP_.tvk")
    for place in (data_files / "Weld/x", data_files / "T1/x.tvk", root / "temp/x", root / "documents/x.tvk"):
        plant(place)
    before = stored_files()
    bystander, pc = Pc(address), Pc(address)

    for name in ("../x", "..\\x", "..", ".", "", None, "a.tvk\0", str(weld / "a.tvk"), "half_TMP_.tvk", "half_tmp_.tvk",
                 "new_Tmp_.tvk"):
        pc.send("DownloadRequest", file_id("Weld", "T1", name))
        for size in (4, 200_000):
            pc.send_block(file_id("Weld", "T1", name), size, 0, bytes(size))
    for folder in (("", "T1"), (None, "T1"), (".", "T1"), ("..", "."), ("Weld", ".."), ("Weld/T1", None), ("Weld", "New")):
        assert pc.listing(file_id(*folder)) == {}
        pc.send("DownloadRequest", file_id(*folder, "x.tvk"))
        pc.send_block(file_id(*folder, "x.tvk"), 4, 0, b"evil")
    assert pc.listing(file_id("Weld", "T1", category=7)) == {}
    for index, (total, start) in enumerate(((4, -1), (4, 1), (2**64 - 1, -4), (2**64 - 1, 2**63 - 1), (2**62, 0))):
        pc.send_block(file_id("Weld", "T1", f"{index}.tvk"), total, start, b"evil")
    pc.expect_silence(1)
    pc.close()

    record = struct.pack("<i", 1) + counted(b"A" * 22) + counted(b"127.0.0.1")
    for poison in (frame("Message", b"", announced=-1), frame("Message", b"", announced=2**62), b"\x04\xff\xff\xff\x7f",
                   b"GET / HTTP/1.1\r\n" * 9, frame("Message", b"", 2 << 56), frame("RequestFiles", b"\xff"),
                   frame("ConnectionSetup", struct.pack("<ii", 1, -1), EXPLICIT),
                   frame("ConnectionSetup", record + struct.pack("<i?i", 65536, False, 1), EXPLICIT),
                   frame("NestedPacket", header({0: 0}, {0: "A"}) + struct.pack("<i", 2**31 - 1), EXPLICIT),
                   frame("PartialFileData", struct.pack("<iI", 4, 2**32 - 1), PROTOBUF | 5 << 48)):
        attacker = Pc(address, shake_hands=False)
        attacker.socket.sendall(poison)
        assert attacker.await_close() == b""

    with socket.socket(type=socket.SOCK_DGRAM) as vandal:
        vandal.sendto(b"\x04junk", (address, 10000))
    assert discover(address, noise=(b"", frame("PeerDiscovery", b"cut short", NULL)[:-3]))
    assert bystander.download(file_id("Weld", "T1", "a.tvk")) == b"kept"
    eventually(lambda: upload_buffers() == [])
    assert stored_files() == before


def framing():
    plant(weld / "a.tvk")
    silent = Pc(address, shake_hands=False)
    pc = Pc(address)
    request = frame("RequestFiles", file_id("Weld", "T1").SerializeToString())
    for byte in b"\0" + request:
        pc.socket.sendall(bytes([byte]))
        time.sleep(0.001)
    pc.socket.sendall(b"\0\0\0" + request + b"\0" + request + request)
    inner = file_id("Weld", "T1").SerializeToString()
    pc.send("NestedPacket", header({0: len(inner), 1: PROTOBUF}, {0: "RequestFiles"}) + counted(inner), EXPLICIT)
    for _ in range(5):
        assert len(pc.expect("FileList", messages.FolderListing).Files) == 1

    number = pc.send("NobodyHandlesThis", b"", texts={CONFIRMATION_REQUIRED: ""})
    assert pc.expect("Confirmation").payload == struct.pack("<q", number)
    pc.send("AliveTestPacket-Request", b"", EXPLICIT)
    reply = pc.expect("AliveTestPacket-Reply")
    assert (reply.payload, list(reply.numbers), reply.numbers[SERIALIZER]) == (b"", [0, 1, 2], EXPLICIT)
    silent.shake_hands()


def identities():
    plant(weld / "a.tvk")
    first = Pc(address, advertised_port=4000)
    file = file_id("Weld", "T1", "twice.tvk")
    first.upload(file, b"one")

    newcomer = Pc(address, advertised_port=4000, shake_hands=False)
    newcomer.introduce()
    first.expect("AliveTestPacket-Request")
    first.send("AliveTestPacket-Reply", b"", EXPLICIT)
    assert newcomer.await_close() == b""
    first.structure()

    successor = Pc(address, first.identifier, advertised_port=4000)  # while the first no longer answers
    first.await_close()
    successor.upload(file, b"two")
    assert (weld / "twice.tvk").read_bytes() == b"two"
    successor.shake_hands()  # under a new identifier
    successor.structure()
    pause("browsing")


def upload_during_screenshot():
    """Uploads a picture under the name that a screenshot being saved on the unit has, and sees that it stays."""
    picture = noise(5000)
    Pc(address).upload(file_id("Tools", name="menu.jpg", category=messages.Screenshots), picture)
    pause("uploaded")
    assert (screenshots / "Tools/menu.jpg").read_bytes() == picture


def upload_over_a_save():
    """Uploads in two halves while the operator saves under the name, with and without an older file there before."""
    pc = Pc(address)
    plant(weld / "old.tvk", b"before the upload")
    for name, stored_as in (("run.tvk", "run (1).tvk"), ("old.tvk", "old (1).tvk")):
        content, file = noise(200_000), file_id("Weld", "T1", name)
        pc.send_block(file, len(content), 0, content[:100_000])
        eventually(upload_buffers)
        plant(weld / "saved_TMP_.tvk", b"saved meanwhile")
        os.replace(weld / "saved_TMP_.tvk", weld / name)
        pc.send_block(file, len(content), 100_000, content[100_000:])
        assert pc.expect("UploadSuccess", messages.TarvFileId) == file_id("Weld", "T1", stored_as)
        assert (weld / name).read_bytes() == b"saved meanwhile"
        assert (weld / stored_as).read_bytes() == content
        eventually(lambda: upload_buffers() == [])


def start_stalled_download():
    plant(weld / "big.tvk", b"")
    os.truncate(weld / "big.tvk", 200_000_000)
    pc = Pc(address)
    pc.structure()
    pc.send("DownloadRequest", file_id("Weld", "T1", "big.tvk"))
    pc.take(1000)
    return pc


def stops_reading():
    stalled = start_stalled_download()
    other = Pc(address)
    assert "big.tvk" in other.listing(file_id("Weld", "T1"))
    other.close()
    pause("stalled")
    assert len(stalled.await_close()) < 100_000_000


def switched_off_in_transfer():
    downloading, uploading = start_stalled_download(), Pc(address)
    file, block, start = file_id("Weld", "T1", "up.tvk"), noise(100_000), 0
    uploading.send_block(file, 10**12, 0, block)
    eventually(upload_buffers)
    print("transferring", flush=True)
    try:
        while True:
            downloading.take(10_000)
            uploading.send_block(file, 10**12, start := start + len(block), block)
    except (EOFError, ConnectionError):
        pass
    pause("cut off")

    assert discover(address) == (uploading.unit_identifier, [(2, address, 10000)])
    pc = Pc(address)
    assert list(pc.listing(file_id("Weld", "T1"))) == ["big.tvk"]
    pc.expect_silence()
    eventually(lambda: upload_buffers() == [])


def downloads_through_a_shift():
    """Downloads every recording of the unit over and over, and checks each copy, until its input closes."""
    recordings = {file.relative_to(data_files): file.read_bytes() for file in data_files.rglob("*.tvk")}
    assert recordings
    pc = Pc(address)
    print("downloading", flush=True)
    downloads = 0
    while not select.select([sys.stdin], [], [], 0)[0]:
        for path, content in recordings.items():
            assert pc.download(file_id(*path.parts)) == content, path
            downloads += 1
    print("downloads", downloads, flush=True)


globals()[scenario]()
