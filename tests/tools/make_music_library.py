#!/usr/bin/env python3
"""Writes a music-library XML property list as the music player kept it
beside its library ("iTunes Music Library.xml"): the version keys, the
"Music Folder" URL, one dictionary per track under "Tracks" (keys in the
player's order, optional keys missing at random), and "Playlists" with their
"Playlist Items", the library playlist ("Master"), distinguished kinds and
smart playlists. Names carry "&" (written as &#38;, as the player did),
"<" and non-ASCII letters.

    make_music_library.py --tracks 50000 library.xml     (about 100 MB)
    make_music_library.py --tracks 20 --seed 3 -         (to standard output)

The same seed and track count always give the same file.
"""
import argparse
import datetime
import random
import sys
import urllib.parse

ARTISTS = ["The Beatles", "Björk", "Sigur Rós", "Motörhead", "坂本龍一", "Simon & Garfunkel", "Earth, Wind & Fire",
           "AC/DC", "Beyoncé", "Mötley Crüe", "Céline Dion", "Los Lobos", "Miles Davis", "John Coltrane",
           "Ella Fitzgerald", "Nina Simone", "Daft Punk", "Röyksopp", "Chopin", "Dvořák", "Sade", "Portishead",
           "Massive Attack", "Kraftwerk", "Fela Kuti", "Ali Farka Touré", "Astrud Gilberto", "Caetano Veloso"]
WORDS = ["Love", "Night", "Blue", "Song", "Rain", "Heart", "Road", "Fire", "Moon", "Dream", "Light", "Time", "Home",
         "River", "Dance", "Shadow", "Gold", "Summer", "Winter", "Angel", "Ghost", "Train", "Sky", "Water", "Sun",
         "Ocean", "Stone", "Rose", "Wild", "Silver", "<Live>", "Café", "Über", "Señor", "Noël", "Rock & Roll"]
GENRES = ["Rock", "Pop", "Jazz", "Classical", "Electronic", "Hip-Hop/Rap", "R&B/Soul", "Alternative", "Blues",
          "Country", "Reggae", "World", "Soundtrack", "Folk", "Latin"]
KINDS = ["MPEG audio file", "AAC audio file", "Purchased AAC audio file", "Apple Lossless audio file", "WAV audio file"]
REFERENCE = datetime.datetime(2001, 1, 1)


def escape(text):
    return text.replace("&", "&#38;").replace("<", "&#60;").replace(">", "&#62;")


def title(rng, words):
    return " ".join(rng.choice(WORDS) for _ in range(rng.randint(1, words)))


def date(rng):
    moment = REFERENCE + datetime.timedelta(seconds=rng.randint(60_000_000, 250_000_000))
    return moment.strftime("%Y-%m-%dT%H:%M:%SZ")


def track_lines(rng, track_id, music_folder):
    artist = rng.choice(ARTISTS)
    album = title(rng, 3)
    name = title(rng, 4)
    number = rng.randint(1, 14)
    kind = rng.choice(KINDS)
    entries = [
        ("Track ID", "integer", track_id),
        ("Name", "string", name),
        ("Artist", "string", artist),
        ("Album Artist", "string", artist if rng.random() < 0.8 else "Various Artists"),
        ("Composer", "string", rng.choice(ARTISTS)),
        ("Album", "string", album),
        ("Genre", "string", rng.choice(GENRES)),
        ("Kind", "string", kind),
        ("Size", "integer", rng.randint(1_000_000, 15_000_000)),
        ("Total Time", "integer", rng.randint(60_000, 600_000)),
        ("Disc Number", "integer", 1),
        ("Disc Count", "integer", rng.randint(1, 2)),
        ("Track Number", "integer", number),
        ("Track Count", "integer", rng.randint(number, 16)),
        ("Year", "integer", rng.randint(1955, 2008)),
        ("BPM", "integer", rng.randint(60, 180)),
        ("Date Modified", "date", date(rng)),
        ("Date Added", "date", date(rng)),
        ("Bit Rate", "integer", rng.choice([128, 160, 192, 256, 320])),
        ("Sample Rate", "integer", 44100),
        ("Volume Adjustment", "integer", rng.randint(-255, 255)),
        ("Equalizer", "string", rng.choice(["Rock", "Jazz", "Classical", "Spoken Word"])),
        ("Comments", "string", title(rng, 6)),
        ("Play Count", "integer", rng.randint(0, 80)),
        ("Play Date", "integer", rng.randint(3_200_000_000, 3_300_000_000)),
        ("Play Date UTC", "date", date(rng)),
        ("Rating", "integer", rng.choice([20, 40, 60, 80, 100])),
        ("Album Rating", "integer", rng.choice([20, 40, 60, 80, 100])),
        ("Compilation", "true", None),
        ("Disabled", "true", None),
        ("Artwork Count", "integer", rng.randint(0, 2)),
        ("Persistent ID", "string", "%016X" % rng.getrandbits(64)),
        ("Track Type", "string", "File"),
        ("Location", "string", music_folder + "/".join(urllib.parse.quote(part) for part in
                                                      (artist, album, "%02d %s.mp3" % (number, name)))),
        ("File Folder Count", "integer", 4),
        ("Library Folder Count", "integer", 1),
    ]
    optional = {"Album Artist": 0.5, "Composer": 0.4, "Year": 0.9, "BPM": 0.2, "Equalizer": 0.1, "Comments": 0.3,
                "Play Count": 0.6, "Play Date": 0.6, "Play Date UTC": 0.6, "Rating": 0.5, "Album Rating": 0.3,
                "Compilation": 0.1, "Disabled": 0.05, "Volume Adjustment": 0.2, "Disc Number": 0.7, "Disc Count": 0.7,
                "Artwork Count": 0.8}
    lines = ["\t\t<key>%d</key>" % track_id, "\t\t<dict>"]
    for key, kind_of_value, value in entries:
        if key in optional and rng.random() > optional[key]:
            continue
        if kind_of_value == "true":
            lines.append("\t\t\t<key>%s</key><true/>" % key)
        else:
            lines.append("\t\t\t<key>%s</key><%s>%s</%s>" % (key, kind_of_value, escape(str(value)), kind_of_value))
    lines.append("\t\t</dict>")
    return lines


def playlist_lines(rng, playlist_id, name, track_ids, extra):
    lines = ["\t\t<dict>", "\t\t\t<key>Name</key><string>%s</string>" % escape(name)]
    lines += extra
    lines.append("\t\t\t<key>Playlist ID</key><integer>%d</integer>" % playlist_id)
    lines.append("\t\t\t<key>Playlist Persistent ID</key><string>%016X</string>" % rng.getrandbits(64))
    lines.append("\t\t\t<key>All Items</key><true/>")
    if track_ids:
        lines.append("\t\t\t<key>Playlist Items</key>")
        lines.append("\t\t\t<array>")
        for track_id in track_ids:
            lines += ["\t\t\t\t<dict>", "\t\t\t\t\t<key>Track ID</key><integer>%d</integer>" % track_id, "\t\t\t\t</dict>"]
        lines.append("\t\t\t</array>")
    lines.append("\t\t</dict>")
    return lines


def library(tracks, seed):
    rng = random.Random(seed)
    music_folder = "file://localhost/Users/ann/Music/iTunes/iTunes%20Music/"
    yield "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    yield ("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">")
    yield "<plist version=\"1.0\">"
    yield "<dict>"
    yield "\t<key>Major Version</key><integer>1</integer>"
    yield "\t<key>Minor Version</key><integer>1</integer>"
    yield "\t<key>Application Version</key><string>7.6.1</string>"
    yield "\t<key>Features</key><integer>5</integer>"
    yield "\t<key>Show Content Ratings</key><true/>"
    yield "\t<key>Music Folder</key><string>%s</string>" % music_folder
    yield "\t<key>Library Persistent ID</key><string>%016X</string>" % rng.getrandbits(64)
    yield "\t<key>Tracks</key>"
    yield "\t<dict>"
    track_ids = [1000 + 2 * i for i in range(tracks)]
    for track_id in track_ids:
        yield from track_lines(rng, track_id, music_folder)
    yield "\t</dict>"
    yield "\t<key>Playlists</key>"
    yield "\t<array>"
    playlist_id = 100000
    smart = ["\t\t\t<key>Smart Info</key>", "\t\t\t<data>", "\t\t\tAQEAAwAAAAIAAAAZAAAAAAAAAAcAAAABAAAAAAAAAAAAAAAAAAAAAAAA",
             "\t\t\tAAAAAA==", "\t\t\t</data>", "\t\t\t<key>Smart Criteria</key>", "\t\t\t<data>",
             "\t\t\tU0xzdAABAAEAAAACAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "\t\t\t</data>"]
    playlists = [
        ("Library", track_ids, ["\t\t\t<key>Master</key><true/>", "\t\t\t<key>Visible</key><false/>"]),
        ("Music", track_ids, ["\t\t\t<key>Distinguished Kind</key><integer>4</integer>", "\t\t\t<key>Music</key><true/>"]),
        ("Movies", [], ["\t\t\t<key>Distinguished Kind</key><integer>2</integer>", "\t\t\t<key>Movies</key><true/>"]),
        ("Podcasts", [], ["\t\t\t<key>Distinguished Kind</key><integer>10</integer>", "\t\t\t<key>Podcasts</key><true/>"]),
        ("Purchased", rng.sample(track_ids, tracks // 10), ["\t\t\t<key>Distinguished Kind</key><integer>19</integer>"]),
        ("Top 25 Most Played", rng.sample(track_ids, min(25, tracks)), smart),
        ("Recently Added", rng.sample(track_ids, tracks // 4), smart),
        ("Rock & Roll <Live>", rng.sample(track_ids, tracks // 3), []),
        ("Música para Café", rng.sample(track_ids, tracks // 3), []),
        ("Party Shuffle", rng.sample(track_ids, tracks), ["\t\t\t<key>Distinguished Kind</key><integer>3</integer>"]),
        ("Everything, Shuffled", rng.sample(track_ids, tracks), []),
        ("My Top Rated", rng.sample(track_ids, tracks), smart),
        ("Recently Played", rng.sample(track_ids, tracks // 2), smart),
        ("90\u2019s Music", rng.sample(track_ids, tracks // 2), smart),
    ]
    for name, ids, extra in playlists:
        playlist_id += 1
        yield from playlist_lines(rng, playlist_id, name, ids, extra)
    yield "\t</array>"
    yield "</dict>"
    yield "</plist>"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--tracks", type=int, default=50000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("output", help="the file to write, or - for standard output")
    args = parser.parse_args()
    out = sys.stdout if args.output == "-" else open(args.output, "w", encoding="utf-8")
    with out:
        for line in library(args.tracks, args.seed):
            out.write(line)
            out.write("\n")


if __name__ == "__main__":
    main()
