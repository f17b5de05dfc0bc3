#!/usr/bin/env python3
"""Writes an address book export as web mail and desktop address books write
it: vCard 3.0 with CR LF line ends, names with non-ASCII letters, grouped
properties labelled with X-ABLabel, two phones and e-mails, an address with
an escaped comma, a note, a birthday, every card in the category
"myContacts" and some in "Friends" or "Work" (as web mail exports its
groups), and a folded photo on one card in ten.

    make_address_book.py --cards 100000 book.vcf     (about 80 MB)
    make_address_book.py --cards 3 --seed 2 -        (to standard output)

The same seed and card count always give the same file.
"""
import argparse
import base64
import random
import sys

FIRST = ["Astrid", "Jürgen", "Layla", "Tomás", "Mei", "Chidi", "Ewa", "Søren", "Ana", "Rui", "Zoë", "Ömer",
         "Nadia", "Kenji", "Olu", "Inés", "François", "Priya", "Łukasz", "Hana"]
LAST = ["Lindqvist", "Müller", "Haddad", "O'Brien", "Tanaka", "Okafor", "Wiśniewska", "Østergaard", "Souza",
        "Barros", "Nguyễn", "Yılmaz", "Kowalczyk", "García", "Dubois", "Sharma", "Ivanova", "Kim", "Adeyemi", "Rossi"]
STREETS = ["Ljusgatan", "Hauptstraße", "Rua das Flores", "Harbour Road", "ul. Długa", "Rue de la Paix", "Calle Mayor"]
CITIES = ["Stockholm", "Berlin", "Porto", "Dublin", "Kraków", "Paris", "Madrid", "Tokyo", "Lagos", "Beirut"]
COMPANIES = ["Nordlys Optics AB", "Stahlbau Müller GmbH", "Café do Porto", "Kumo K.K.", "Harbour & Sons Ltd"]


def fold(line):
    """Lines of at most 75 octets, continued with a leading space."""
    data = line.encode()
    if len(data) <= 75:
        return [line]
    pieces, start, width = [], 0, 75
    while start < len(data):
        end = min(start + width, len(data))
        while end < len(data) and (data[end] & 0xC0) == 0x80:  # keep UTF-8 sequences whole
            end -= 1
        pieces.append((" " if start else "") + data[start:end].decode())
        start, width = end, 74
    return pieces


def card(rng, n):
    first, last = rng.choice(FIRST), rng.choice(LAST)
    lines = ["BEGIN:VCARD", "VERSION:3.0", "PRODID:-//Address Book Export 2.1//EN",
             f"N:{last};{first};;;", f"FN:{first} {last}",
             f"ORG:{rng.choice(COMPANIES)};Sales", "TITLE:Account Manager",
             f"item1.EMAIL;type=INTERNET;type=pref:{first.lower()}.{n}@mail.example",
             "item1.X-ABLabel:_$!<Home>!$_",
             f"EMAIL;type=INTERNET;type=WORK:{last.lower()}.{n}@work.example",
             f"TEL;type=CELL;type=pref:+1 555 {rng.randint(1000000, 9999999)}",
             f"TEL;type=WORK;type=VOICE:+1 555 {rng.randint(1000000, 9999999)}",
             f"ADR;type=HOME:;;{rng.randint(1, 200)} {rng.choice(STREETS)}\\, Apt {rng.randint(1, 40)};"
             f"{rng.choice(CITIES)};;{rng.randint(10000, 99999)};",
             f"NOTE:Met at the fair in {rng.randint(2001, 2024)}.\\nPrefers e-mail\\; calls after ten.",
             f"BDAY:{rng.randint(1940, 2005)}-{rng.randint(1, 12):02d}-{rng.randint(1, 28):02d}"]
    groups = ["myContacts"] + [g for g in ("Friends", "Work") if rng.random() < 0.2]
    lines.append("CATEGORIES:" + ",".join(groups))
    if n % 10 == 0:
        photo = b"\xff\xd8\xff\xe0\x00\x10JFIF" + bytes(rng.randrange(256) for _ in range(1200)) + b"\xff\xd9"
        lines += fold("PHOTO;ENCODING=b;TYPE=JPEG:" + base64.b64encode(photo).decode())
    lines += [f"UID:{rng.getrandbits(64):016x}-{n}", "END:VCARD"]
    return "".join(line + "\r\n" for line in lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cards", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("output")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    out = sys.stdout.buffer if args.output == "-" else open(args.output, "wb")
    for n in range(args.cards):
        out.write(card(rng, n).encode())
    out.close()


if __name__ == "__main__":
    main()
