#!/usr/bin/env python3
"""Reads vCard files with Python's vObject (Debian's python3-vobject), another
reader to hold the address book's reading against: for each card, its name,
the bytes of its photo, its address's components and its categories, one
line per card. The figures the reader's tests expect for the same files
(tests/platform/addressbook/VCardReaderTests.cpp) should match.

    /usr/bin/python3 tests/tools/vcard_crosscheck.py tests/fixtures/vcard/*.vcf

vObject reads 2.1 quoted-printable and base64, but not "data:" photos: for
those it prints the bytes the URI decodes to, escapes undone, as the address
book reads them.
"""
import base64
import sys
import urllib.parse

import vobject


def photo_bytes(card):
    photo = getattr(card, "photo", None)
    if photo is None:
        return "-"
    value = photo.value
    if isinstance(value, bytes):
        return f"{len(value)} bytes"
    text = value.replace("\\,", ",").replace("\\;", ";").replace("\\\\", "\\")
    if text.lower().startswith("data:") and "," in text:
        head, payload = text[5:].split(",", 1)
        try:
            data = (base64.b64decode(payload, validate=True) if head.lower().endswith(";base64")
                    else urllib.parse.unquote_to_bytes(payload))
            return f"{len(data)} bytes (data: URI)"
        except ValueError:
            return "a data: URI that does not decode"
    return f"text {value[:20]!r}"


def main():
    for name in sys.argv[1:]:
        with open(name, encoding="utf-8", errors="replace", newline="") as f:
            text = f.read()
        try:
            cards = list(vobject.readComponents(text, allowQP=True))
        except Exception as error:  # vObject raises on what it cannot parse
            print(f"{name}: vObject refuses the file: {error}")
            continue
        for index, card in enumerate(cards):
            adr = getattr(card, "adr", None)
            components = "-" if adr is None else repr([adr.value.box, adr.value.extended, adr.value.street,
                                                        adr.value.city, adr.value.region, adr.value.code,
                                                        adr.value.country])
            categories = getattr(card, "categories", None)
            print(f"{name} card {index + 1}: fn={getattr(card, 'fn', None) and card.fn.value!r} "
                  f"photo={photo_bytes(card)} adr={components} "
                  f"categories={len(categories.value) if categories else 0}")


if __name__ == "__main__":
    main()
