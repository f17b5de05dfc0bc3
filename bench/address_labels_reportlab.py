#!/usr/bin/env python3
"""The reference of bench/address_labels_bench.py: the labels that
bench/process/address_labels.cpp prints, read with a plain vCard reader and
drawn with ReportLab, three to a letter page (name; street; postcode and
city), sorted by last name.

    address_labels_reportlab.py BOOK.vcf OUT.pdf

Prints the seconds spent reading and drawing, and the peak resident MiB once
the book was read.
"""
import resource
import sys
import time

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def unescape(value):
    return value.replace("\\n", "\n").replace("\\,", ",").replace("\\;", ";").replace("\\\\", "\\")


def split_unescaped(value, separator=";"):
    parts, current, i = [], "", 0
    while i < len(value):
        if value[i] == "\\" and i + 1 < len(value):
            current += value[i:i + 2]
            i += 2
            continue
        if value[i] == separator:
            parts.append(current)
            current = ""
        else:
            current += value[i]
        i += 1
    parts.append(current)
    return parts


def read_people(path):
    """Each person card's last name, display name, street, postcode and city."""
    people = []
    card = None
    with open(path, encoding="utf-8", newline="") as f:
        lines = f.read().split("\r\n")
    unfolded = []
    for line in lines:
        if line.startswith((" ", "\t")) and unfolded:
            unfolded[-1] += line[1:]
        else:
            unfolded.append(line)
    for line in unfolded:
        if line == "BEGIN:VCARD":
            card = {"last": "", "name": "", "street": "", "zip": "", "city": "", "group": False}
        elif line == "END:VCARD":
            if card is not None and not card["group"]:
                people.append(card)
            card = None
        elif card is not None and ":" in line:
            head, value = line.split(":", 1)
            name = head.split(";")[0].split(".")[-1].upper()
            if name == "N":
                card["last"] = unescape(split_unescaped(value)[0])
            elif name == "FN":
                card["name"] = unescape(value)
            elif name == "ADR" and not card["street"]:
                parts = split_unescaped(value) + [""] * 7
                card["street"], card["city"], card["zip"] = unescape(parts[2]), unescape(parts[3]), unescape(parts[5])
            elif name == "X-ADDRESSBOOKSERVER-KIND" and value.lower() == "group":
                card["group"] = True
    # By last name as reports order text: case folded (ASCII letters only).
    people.sort(key=lambda p: p["last"].encode().lower())
    return people


def main():
    from reportlab.lib.pagesizes import letter
    from reportlab.pdfbase import pdfmetrics
    from reportlab.pdfbase.ttfonts import TTFont
    from reportlab.pdfgen import canvas
    # The names are not all Latin-1: the font the engine draws them in, embedded.
    pdfmetrics.registerFont(TTFont("DejaVuSans", FONT))
    book, out = sys.argv[1], sys.argv[2]
    start = time.perf_counter()
    people = read_people(book)
    read = time.perf_counter() - start
    read_peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024
    start = time.perf_counter()
    pdf = canvas.Canvas(out, pagesize=letter)
    for first in range(0, len(people), 3):
        for row, person in enumerate(people[first:first + 3]):
            text = pdf.beginText(72, 792 - 72 - 14 - 240 * row)
            text.setFont("DejaVuSans", 12)
            for line in (person["name"], person["street"], f"{person['zip']} {person['city']}"):
                text.textLine(line)
            pdf.drawText(text)
        pdf.showPage()
    pdf.save()
    print(f"{read:.3f} {time.perf_counter() - start:.3f} {read_peak:.0f}")


if __name__ == "__main__":
    main()
