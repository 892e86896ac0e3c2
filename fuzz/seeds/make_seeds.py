#!/usr/bin/env python3
"""Writes the seeds of fuzz/corpus/: small bitmaps of every depth either way up, records made
from the shared storm samples and the track tests' cases, .res images compiled by windres from
the program's own script and the kernel tests' fixture script (with tiny images), and the
dialog and menu templates found in them. Run by hand when the seeds need to change:
    python3 fuzz/seeds/make_seeds.py [folder of the storm samples]"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.normpath(os.path.join(here, "..", ".."))
corpus = os.path.join(root, "fuzz", "corpus")


def write(kind, name, data):
    os.makedirs(os.path.join(corpus, kind), exist_ok=True)
    with open(os.path.join(corpus, kind, name), "wb") as f:
        f.write(data)


def dib(width, height, bits, colours, used=0, rows=None):
    """A BITMAPINFOHEADER, its colour table and rows; pixel x of row r is index (r + x) % colours."""
    rows = abs(height) if rows is None else rows
    stride = (width * bits + 31) // 32 * 4
    head = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, stride * rows, 0, 0, used, 0)
    table = b"".join(struct.pack("<BBBB", i * 37 & 255, i * 91 & 255, i * 53 & 255, 0) for i in range(colours))
    out = bytearray()
    for r in range(rows):
        if bits > 8:
            line = bytearray((r * 7 + c * 13) & 255 for c in range(width * bits // 8))
        else:
            line, acc, filled = bytearray(), 0, 0
            for x in range(width):
                acc, filled = acc << bits | (r + x) % colours, filled + bits
                if filled == 8:
                    line.append(acc)
                    acc = filled = 0
            if filled:
                line.append(acc << (8 - filled))
        out += line + b"\0" * (stride - len(line))
    return head + table + bytes(out)


def bitmaps():
    for bits, colours in ((1, 2), (4, 16), (8, 256), (24, 0), (32, 0)):
        for height in (3, -3):
            way = "bottom-up" if height > 0 else "top-down"
            write("dib", "%dbit-%s.dib" % (bits, way), dib(5, height, bits, colours))
    write("dib", "8bit-used3.dib", dib(2, 2, 8, 3, used=3))
    write("dib", "icon-4bit.dib", icon_image())


def icon_image():
    """A 4 by 4 icon image: the height counts the XOR rows and the 1-bit AND mask."""
    return dib(4, 8, 4, 16, rows=4) + b"\x50\0\0\0\xa0\0\0\0\x50\0\0\0\xa0\0\0\0"


def records(shared):
    texts = [
        "19930620 07:00 79.20 14.07", " 07:00 79.20 14.07", "   ", "19930620 07:00 79.20W 14.07N",
        "19930620 07:00 79,20 14.07", "  19930620   07:00\t79.20 \v\f\r\n 14.07  ", "d t 1e+ 5",
        "d t 1e39 -1e-50", "d t 3.4028235e38 3.4028236e38", "d t 7.1e-46 -0.0e99999",
        "1234567890 abcdefghij 1 2", "199306200700 0900 79.20 14.07", "d t 5. .5",
        "d t 1.00000005960464477539062500001 16777217", "1234567890 1234567890 1234567890 1234567890",
        "\xe9t\xe9 07:00 79.20\xb0 14.07",
    ]
    with open(os.path.join(shared, "hurdat2-sample.txt")) as f:
        for n, line in enumerate(f):
            p = [s.strip() for s in line.split(",")]
            if len(p) > 6 and n % 97 == 1:
                lat = p[4][:-1] if p[4].endswith("N") else "-" + p[4][:-1]
                lon = p[5][:-1] if p[5].endswith("W") else "-" + p[5][:-1]
                texts.append("%s %s %s %s" % (p[0], p[1], lon, lat))
    for i, t in enumerate(texts):
        write("record", "record-%02d.txt" % i, t.encode("latin-1"))
    # the four fields as the record target splits them: at line feeds
    write("record", "fields.txt", b"19930620\n07:00\n79.20\n14.07")


def hurdat2_storms(shared):
    """(id, name, [record text]) of every storm in the shared HURDAT2 sample."""
    storms = []
    with open(os.path.join(shared, "hurdat2-sample.txt")) as f:
        for line in f:
            p = [s.strip() for s in line.split(",")]
            if len(p) == 4:
                storms.append((p[0], p[1], []))
            elif len(p) > 6:
                lat = p[4][:-1] if p[4].endswith("N") else "-" + p[4][:-1]
                lon = p[5][:-1] if p[5].endswith("W") else "-" + p[5][:-1]
                storms[-1][2].append("%s %s %s %s" % (p[0], p[1], lon, lat))
    return storms


def track_file(name, records, line_end="\n", mark="", keys=()):
    lines = ["ZELKMAP track 1", name] + records
    if keys:
        lines = ["ZELKMAP track 2", name] + ["%s: %s" % k for k in keys] + [""] + records
    return (mark + "".join(l + line_end for l in lines)).encode("utf-8")


def track_files(shared):
    storms = hurdat2_storms(shared)
    write("trackfile", "andrew.trk", track_file("Andr\xe9", ["19930620 07:00 79.20 14.07", "19930620 13:00 80.01 17.29", "   "]))
    write("trackfile", "empty.trk", track_file("", []))
    write("trackfile", "crlf-bom.trk", track_file("Andrew", ["19930620 07:00 79.20 14.07"], "\r\n", "\ufeff"))
    write("trackfile", "keys.trk", track_file("Ivan 2004", ["20040902 1800 -27.6 9.7 TD 30 1009"], keys=(
        ("source", "NHC HURDAT2 best track"), ("original", "/home/ana/Caf\xe9/ivan.trk"))))
    write("trackfile", "wide.trk", track_file("\u20ac\u2122 \xa0\xff", ["\u201c\xe9t\xe9\u201d 07:00 79.20\xb0 14.07", "x" * 60]))
    for sid, name, records in storms:
        if name in ("KATRINA", "GINGER"):
            write("trackfile", "%s.trk" % name.lower(), track_file("%s %s" % (name.title(), sid[4:]), records[:99]))


def best_tracks(shared):
    """HURDAT2 storms one a file, whole when small and with only the six fields read otherwise
    (so that the storm with more than 99 positions fits a short input), two storms together and
    one as the older edition writes it; b-decks cut to their first lines, with only the eight
    fields read, and one built from the storm with more than 99 positions; the first lines
    of every kind for the kind detection; and the readers' regression cases."""
    with open(os.path.join(shared, "hurdat2-sample.txt"), "rb") as f:
        lines = f.read().split(b"\n")
    blocks, at = [], 0
    while at < len(lines) and lines[at].strip():
        count = int(lines[at].split(b",")[2])
        blocks.append(lines[at: at + 1 + count])
        at += 1 + count
    for block in blocks:
        sid = block[0].split(b",")[0].decode()
        compact = [block[0]] + [b",".join(l.split(b",")[:6]) for l in block[1:]]
        write("hurdat2", sid + "-six-fields.txt", b"\n".join(compact) + b"\n")
        if len(block) < 40:
            write("hurdat2", sid + ".txt", b"\n".join(block) + b"\n")
    write("hurdat2", "two-storms.txt", b"\n".join(blocks[0] + blocks[2][:12]).replace(b"     30,", b"     11,") + b"\n")
    write("hurdat2", "older-edition-crlf.txt", b"".join(l + b",\r\n" if i else l + b"\r\n" for i, l in enumerate(blocks[0])))
    decks = {}
    for name in ("bal092008.dat", "bal122005.dat", "bep112021.dat", "bsh252020.dat"):
        with open(os.path.join(shared, name), "rb") as f:
            decks[name] = f.read()
        deck = decks[name].splitlines(True)
        write("bdeck", name.replace(".dat", "-head.dat"), b"".join(deck[:16]))
        write("bdeck", name.replace(".dat", "-eight-fields.dat"), b"".join(b",".join(l.split(b",")[:8]) + b"\n" for l in deck))
    ginger = []
    for l in blocks[1][1:]:
        p = [x.strip().decode() for x in l.split(b",")]
        lat = "%d%s" % (round(float(p[4][:-1]) * 10), p[4][-1])
        lon = "%d%s" % (round(float(p[5][:-1]) * 10), p[5][-1])
        ginger.append("AL, 14, %s%s, %s, BEST, 0, %s, %s\n" % (p[0], p[1][:2], p[1][2:] if p[1][2:] != "00" else "", lat, lon))
    write("bdeck", "ginger-118-times.dat", "".join(ginger).encode())
    firsts = [blocks[0][0], blocks[0][1], decks["bal092008.dat"].splitlines()[0], decks["bsh252020.dat"].splitlines()[0],
              b"ZELKMAP track 1", b"\xef\xbb\xbfZELKMAP track 1\r", b"  \t", b"AL, 12, 05082318,   , BEST"]
    for i, line in enumerate(firsts):
        write("stormkind", "first-%d.txt" % i, b"\n\n" + line + b"\nsecond line\n" if i == 6 else line + b"\n")
    # regression cases: a byte-order mark, a name in UTF-8, a count that cannot be, a deck cut short
    block = next(b for b in blocks if b[0].startswith(b"AL122005"))
    katrina = b"\n".join([block[0].replace(b"     34,", b"      3,")] + block[1:4]) + b"\n"
    write("hurdat2", "bom-utf8-name.txt", b"\xef\xbb\xbf" + katrina.replace(b"KATRINA", "JOSÉ".encode()))
    write("hurdat2", "negative-count.txt", katrina.replace(b"      3,", b"     -2,"))
    deck = decks["bal092008.dat"].splitlines(True)[:6]
    write("bdeck", "bom-cut-last-line.dat", b"\xef\xbb\xbf" + b"".join(deck[:5]) + b",".join(deck[5].split(b",")[:8]))
    write("stormkind", "bom-hurdat2.txt", b"\xef\xbb\xbf" + blocks[0][0] + b"\n")
    write("stormkind", "bom-bdeck.txt", b"\xef\xbb\xbf" + decks["bal092008.dat"].splitlines(True)[0])


def advisories(shared):
    """The shared TCP and TCM whole, their tops through the position, CR LF and CR line ends,
    a mixed-case TCP, and a web page's copy with its entities and no-break spaces."""
    tcp = open(os.path.join(shared, "tcp-isaac-2012-16.txt"), "rb").read()
    tcm = open(os.path.join(shared, "tcm-lee-2023-23.txt"), "rb").read()
    write("advisory", "tcp-isaac-2012-16.txt", tcp)
    write("advisory", "tcm-lee-2023-23.txt", tcm)
    write("advisory", "tcp-top.txt", tcp[:tcp.index(b"ABOUT 65 MI")])
    write("advisory", "tcm-top.txt", tcm[:tcm.index(b"POSITION ACCURATE")])
    write("advisory", "tcp-crlf.txt", tcp.replace(b"\n", b"\r\n"))
    write("advisory", "tcm-cr.txt", tcm.replace(b"\n", b"\r"))
    mixed = tcp[:tcp.index(b"WATCHES AND")].replace(b"TROPICAL STORM ISAAC ADVISORY NUMBER  16",
                                                      b"Tropical Storm Isaac Intermediate Advisory Number 16A")
    write("advisory", "tcp-mixed-case.txt", mixed.replace(b"1100 PM EDT FRI AUG 24 2012", b"1100 PM EDT Fri Aug 24 2012"))
    web = tcp.replace(b"...", b"&amp;...", 1).replace(b"17.7N 72.5W", b"17.7N&nbsp;72.5W").replace(b"\n", b"\xc2\xa0\n")
    write("advisory", "tcp-web.txt", b"\xef\xbb\xbf&lt;pre&gt;" + web)
    write("stormkind", "advisory-title.txt", b"BULLETIN\nTropical Storm Isaac Advisory Number 16\n")


def compile_rc(script, images):
    """windres over a copy of the script beside tiny images of the names it asks for."""
    with tempfile.TemporaryDirectory() as tmp:
        shutil.copy(script, tmp)
        shutil.copy(os.path.join(root, "res", "zelkmap_ids.h"), tmp)
        for name, data in images.items():
            with open(os.path.join(tmp, name), "wb") as f:
                f.write(data)
        out = os.path.join(tmp, "out.res")
        subprocess.run(["x86_64-w64-mingw32-windres", "--preprocessor=cpp", "-c", "1252", "-DRC_INVOKED",
                        "-O", "res", "-i", os.path.join(tmp, os.path.basename(script)), "-o", out], check=True, cwd=tmp)
        with open(out, "rb") as f:
            return f.read()


def entries(image):
    """(type ordinal or None, name, data) of every entry of a .res image."""
    at = 0
    while at + 8 <= len(image):
        size, header = struct.unpack_from("<II", image, at)
        p = at + 8
        kinds = []
        for _ in range(2):
            if struct.unpack_from("<H", image, p)[0] == 0xFFFF:
                kinds.append(struct.unpack_from("<H", image, p + 2)[0])
                p += 4
            else:
                end = image.index(b"\0\0", p)
                end += (end - p) % 2
                kinds.append(image[p:end].decode("utf-16-le"))
                p = end + 2
        yield kinds[0], kinds[1], image[at + header: at + header + size]
        at += header + size
        at += (4 - at % 4) % 4


def resources():
    bmp_dib = dib(3, 2, 4, 16)
    bmp = b"BM" + struct.pack("<IHHI", 14 + len(bmp_dib), 0, 0, 14 + 40 + 64) + bmp_dib
    icon = icon_image()
    ico = struct.pack("<HHH", 0, 1, 1) + bytes([4, 4, 16, 0]) + struct.pack("<HHII", 1, 4, len(icon), 22) + icon
    images = {
        "ZELKMAP.rc": compile_rc(os.path.join(root, "res", "ZELKMAP.rc"), {"ZELKMAP.bmp": bmp, "ZELKMAP.ico": ico}),
        "fixture.rc": compile_rc(os.path.join(root, "tests", "platform", "kernel", "fixture.rc"),
                                 {"tiny.bmp": bmp, "tiny.ico": ico}),
    }
    for script, image in images.items():
        base = script[:-3]
        write("resources", base + ".res", image)
        for kind, name, data in entries(image):
            if kind in (4, 5):
                write("templates", "%s-%s-%s" % (base, {4: "menu", 5: "dialog"}[kind], name), data)


bitmaps()
records(sys.argv[1] if len(sys.argv) > 1 else "/work/shared/data")
resources()
track_files(sys.argv[1] if len(sys.argv) > 1 else "/work/shared/data")
best_tracks(sys.argv[1] if len(sys.argv) > 1 else "/work/shared/data")
advisories(sys.argv[1] if len(sys.argv) > 1 else "/work/shared/data")
