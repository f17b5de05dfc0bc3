#!/usr/bin/env python3
"""Writes the small image files whose decoding costs what the file decides,
for measuring the bounds on image and PDF work by hand:

  make_hostile_images.py scans OUT.jpg [SIDE [SCANS]]   progressive JPEG of empty scans
  make_hostile_images.py forms OUT.pdf [DEPTH [FANOUT]] forms that each draw the next FANOUT times
  make_hostile_images.py flate OUT.pdf [MEGABYTES]      content stream that inflates to MEGABYTES of strokes

The defaults are the sizes that hung printing: an 8192-pixel square of 2,000
scans (22 KB), 30 levels of four (2.5 KB), and 400 MB of strokes (about 400 KB).
"""
import sys
import zlib


def segment(marker, payload):
    return bytes([0xFF, marker]) + (len(payload) + 2).to_bytes(2, "big") + payload


def progressive_jpeg(side, scans):
    # One grey component; every scan codes the DC band with an empty Huffman table.
    out = b"\xff\xd8"
    out += segment(0xDB, b"\0" + b"\1" * 64)
    out += segment(0xC2, bytes([8]) + side.to_bytes(2, "big") * 2 + bytes([1, 1, 0x11, 0]))
    out += segment(0xC4, b"\0" + b"\1" + b"\0" * 15 + b"\0")
    out += segment(0xDA, bytes([1, 1, 0, 0, 0, 0])) * scans
    return out + b"\xff\xd9"


def pdf(content, content_dictionary=b"", forms=()):
    def stream(dictionary, data):
        return b"<< /Length %d %s >>\nstream\n%s\nendstream" % (len(data), dictionary, data)

    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R"
        b" /Resources << /XObject << /F 5 0 R >> >> >>",
        stream(content_dictionary, content),
    ]
    for i, form in enumerate(forms):
        following = b"/Resources << /XObject << /F %d 0 R >> >>" % (i + 6) if i + 1 < len(forms) else b""
        objects.append(stream(b"/Type /XObject /Subtype /Form /BBox [0 0 200 200] " + following, form))
    out = b"%PDF-1.4\n"
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n%s\nendobj\n" % (number, body)
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
    return out + b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)


def form_bomb(depth, fanout):
    forms = [b" ".join([b"/F Do"] * fanout)] * (depth - 1) + [b"0 0 10 10 re f"]
    return pdf(b"/F Do", forms=forms)


def flate_bomb(megabytes):
    line = b"0 0 m 200 200 l S\n"
    block = line * ((1 << 20) // len(line) + 1)
    compressor = zlib.compressobj(9)
    data = b"".join(compressor.compress(block) for _ in range(megabytes)) + compressor.flush()
    return pdf(data, b"/Filter /FlateDecode")


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    kind, path, numbers = argv[1], argv[2], [int(n) for n in argv[3:]]
    if kind == "scans":
        data = progressive_jpeg(*(numbers + [8192, 2000][len(numbers):]))
    elif kind == "forms":
        data = form_bomb(*(numbers + [30, 4][len(numbers):]))
    elif kind == "flate":
        data = flate_bomb(*(numbers + [400][len(numbers):]))
    else:
        sys.exit(__doc__)
    with open(path, "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main(sys.argv)
