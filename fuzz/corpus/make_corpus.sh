#!/usr/bin/env bash
# Rebuilds the seeds in fuzz/corpus/<target>/ from the test fixtures, a few
# hand-written inputs, and write_seeds.cpp (built against the `ci` preset's
# libraries, which must be built first). The search adds its own findings to
# the same folders; CTest replays them all.
set -euo pipefail
cd "$(dirname "$0")/../.."
corpus=fuzz/corpus
lib=build/ci/Quivera.app
put() { mkdir -p "$corpus/$1"; cp "$2" "$corpus/$1/$3"; }
text() { mkdir -p "$corpus/$1"; printf '%b' "$3" > "$corpus/$1/$2"; }

for f in sample wide dates; do
  put fuzz_xml_plist tests/fixtures/plist/$f.xml $f
  put fuzz_binary_plist tests/fixtures/plist/$f.bplist $f
  put fuzz_user_defaults tests/fixtures/plist/$f.xml $f.xml
done
put fuzz_binary_plist tests/fixtures/plist/archive.bplist archive
for f in nodes values; do
  put fuzz_keyed_unarchiver tests/fixtures/keyed/$f.bplist $f
  put fuzz_expression_archive tests/fixtures/keyed/$f.bplist $f
done
for f in tests/fixtures/typedstream/*.typedstream; do put fuzz_typedstream "$f" "$(basename "$f" .typedstream)"; done
put fuzz_itunes_library "tests/fixtures/itunes/iTunes Music Library.xml" library
put fuzz_music_browser_index "tests/fixtures/itunes/iTunes Music Library.xml" library
for f in importer/SampleDocuments/*.qvdoc/Info.plist; do put fuzz_importer "$f" "$(basename "$(dirname "$f")" .qvdoc)"; done
put fuzz_plugin_info_plist importer/Info.plist importer
for f in tests/fixtures/vcard/*.vcf; do put fuzz_vcard_reader "$f" "$(basename "$f" .vcf)"; done
put fuzz_eomodel tests/fixtures/eomodel/Library.eomodel library
for f in tests/fixtures/eomodel/Rentals.eomodeld/*.plist; do
  printf '{entities = (%s);}' "$(cat "$f")" > "$corpus/fuzz_eomodel/rentals-$(basename "$f" .plist)"
done

text fuzz_openstep_plist dict '{ key = value; list = (1, "two", <0a0b>); nested = { a = "\\\\U00e9"; }; }'
text fuzz_openstep_plist strings '"greeting" = "Hello";\n/* comment */\n"quoted \\\\" key" = "x";\n'
text fuzz_strings_table utf8 '"Save" = "Sichern";\n"Empty" = "";\n// line comment\nbare = word;\n'
text fuzz_strings_table utf16 '\xff\xfe"\x00a\x00"\x00=\x00"\x00b\x00"\x00;\x00'
text fuzz_user_defaults garbage '<?xml version="1.0"?><plist><dict><key>Broken'
# Merge items files: two items (XML, OpenStep, binary), one with a stray entry, a blank name.
items_xml='<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>\n<key>City</key><dict><key>name</key><string>City</string><key>valueClassName</key><string>NSString</string><key>defaultValue</key><string>Leeds</string></dict>\n<key>Copies</key><dict><key>name</key><string>Copies</string><key>valueClassName</key><string>NSNumber</string><key>defaultValue</key><string>2</string></dict>\n</dict></plist>\n'
text fuzz_user_merge_items two.xml "$items_xml"
text fuzz_user_merge_items two.openstep '{ City = { name = City; valueClassName = NSString; defaultValue = Leeds; }; Due = { name = Due; valueClassName = NSCalendarDate; defaultValue = "2024-01-31"; }; }\n'
text fuzz_user_merge_items stray-entry '{ Paid = { name = Paid; valueClassName = NSDecimalNumber; defaultValue = "9.50"; note = "not an item entry"; }; }\n'
text fuzz_user_merge_items blank-name '{ " " = { name = " "; valueClassName = NSString; defaultValue = x; }; }\n'
python3 -c 'import plistlib, sys; sys.stdout.buffer.write(plistlib.dumps({n: {"name": n, "valueClassName": c, "defaultValue": v} for n, c, v in (("Kind", "NSString", "Gift"), ("Urgent", "NSNumber", "1"))}, fmt=plistlib.FMT_BINARY))' > $corpus/fuzz_user_merge_items/two.binary
# Users' date and number formats: the bundle's own lists, a repeated format, a
# number format of every key, and files of the wrong shape.
formats=plugins/Inspectors/TokenFormatterInspectorPlugin/Resources
put fuzz_token_formats $formats/DateFormats.plist dates
put fuzz_token_formats $formats/NumberFormats.plist numbers
text fuzz_token_formats dates-repeated '("%Y-%m-%d", "%d %B %Y", "%Y-%m-%d", "%H:%M:%S %p", "%%")\n'
text fuzz_token_formats not-a-list '{ format = "%Y"; }\n'
text fuzz_token_formats mixed-list '("%Y", 3, { a = b; })\n'
text fuzz_token_formats empty ''
# The browser's index: a playlist holding one song twice, a song of no
# playlist, tracks without artist, album or genre, equal texts in other cases,
# and a playlist item whose Track ID is text or names no track.
track() { printf '<key>%s</key><dict><key>Track ID</key><integer>%s</integer><key>Name</key><string>%s</string>%s</dict>' "$1" "$1" "$2" "$3"; }
item() { printf '<dict><key>Track ID</key>%s</dict>' "$1"; }
text fuzz_music_browser_index repeats-and-gaps "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Tracks</key><dict>$(track 1 'Song 10' '<key>Artist</key><string>Band</string><key>Album</key><string>One</string><key>Genre</key><string>Rock</string><key>Track Number</key><integer>2</integer>')$(track 2 'song 9' '<key>Artist</key><string>BAND</string><key>Album</key><string>one</string><key>Genre</key><string>rock</string><key>Total Time</key><integer>-5</integer>')$(track 3 'Bare' '')$(track 4 'Alone' '<key>Artist</key><string>Other</string>')</dict><key>Playlists</key><array><dict><key>Name</key><string>Library</string><key>Master</key><true/><key>Playlist Items</key><array>$(item '<integer>1</integer>')$(item '<integer>2</integer>')$(item '<integer>3</integer>')$(item '<integer>4</integer>')</array></dict><dict><key>Name</key><string>Twice</string><key>Playlist Items</key><array>$(item '<integer>2</integer>')$(item '<integer>1</integer>')$(item '<integer>2</integer>')$(item '<string>3</string>')$(item '<integer>99</integer>')</array></dict></array></dict></plist>\n"
text fuzz_user_defaults wrong-root '<plist><array><string>x</string></array></plist>'
text fuzz_iphoto_album_data empty ''
text fuzz_eomodel inheritance '{adaptorName = X; entities = ({name = EOXPrototypes; attributes = ({name = id; valueClassName = NSNumber; width = 4;});}, {name = A; isAbstractEntity = Y; attributes = ({name = id; prototypeName = id;}); relationships = ({name = bs; destination = B; isToMany = Y; joins = ({sourceAttribute = id; destinationAttribute = aId;});}, {name = cs; definition = "bs.c";});}, {name = B; parent = A; attributes = ({name = aId; allowsNull = N;}, {name = x; definition = "aId * 2";}); relationships = ({name = a; destination = A; joins = ({sourceAttribute = aId; destinationAttribute = id;});}, {name = c; destination = A;});});}'
text fuzz_eomodel loops '{entities = ({name = A; parent = B;}, {name = B; parent = A;});}'

# The program's saved state, as its defaults file holds it: window frames,
# a toolbar's configuration and preferences, each right and wrong.
plist() { text "$1" "$2" "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>$3</dict></plist>\n"; }
frame='<key>NSWindow Frame Fuzz</key>'
plist fuzz_window_frame placed "$frame<string>100 100 400 300 0 0 1280 800</string>"
plist fuzz_window_frame off-screen "$frame<string>6000 -4000 300 420</string>"
plist fuzz_window_frame too-wide "$frame<string>0 0 17000 600 0 0 17000 600</string>"
plist fuzz_window_frame beyond-float "$frame<string>-20 -20 1e39 -5</string>"
plist fuzz_window_frame not-text "$frame<array><integer>1</integer></array>"
toolbar='<key>NSToolbar Configuration Fuzz</key>'
plist fuzz_toolbar_configuration saved "$toolbar<dict><key>TB Item Identifiers</key><array><string>Zoom</string><string>NSToolbarSpaceItem</string><string>Open</string></array><key>TB Display Mode</key><integer>2</integer><key>TB Size Mode</key><integer>1</integer><key>TB Is Shown</key><true/></dict>"
plist fuzz_toolbar_configuration unknown-items "$toolbar<dict><key>TB Item Identifiers</key><array><string>Gone</string><integer>4</integer></array></dict>"
plist fuzz_toolbar_configuration empty "$toolbar<dict><key>TB Item Identifiers</key><array/><key>TB Is Shown</key><false/></dict>"
plist fuzz_toolbar_configuration out-of-range "$toolbar<dict><key>TB Display Mode</key><integer>-7</integer><key>TB Size Mode</key><real>1e300</real></dict>"
plist fuzz_toolbar_configuration not-a-dictionary "$toolbar<string>big</string>"
plist fuzz_preferences right-kinds '<key>startupOpenPreviousDocuments</key><false/><key>undoLevels</key><integer>25</integer><key>measurementUnit</key><string>Inches</string><key>gridSpacing</key><real>12.5</real><key>recentColors</key><array><string>red</string></array><key>panelPlaces</key><dict><key>a</key><string>b</string></dict>'
plist fuzz_preferences wrong-kinds '<key>startupOpenPreviousDocuments</key><dict/><key>undoLevels</key><string>many</string><key>measurementUnit</key><array/><key>gridSpacing</key><string>1e999</string><key>recentColors</key><dict/><key>panelPlaces</key><data>AAEC</data>'
plist fuzz_preferences out-of-range '<key>undoLevels</key><integer>-9223372036854775808</integer><key>gridSpacing</key><real>-0</real>'
plist fuzz_print_info settings '<key>NSPaperName</key><string>A4</string><key>NSOrientation</key><integer>1</integer><key>NSLeftMargin</key><real>18</real><key>NSScalingFactor</key><real>0.5</real><key>NSHorizontalPagination</key><integer>9</integer>'
plist fuzz_print_info wrong-kinds '<key>NSPaperSize</key><string>{-1, 0}</string><key>NSLeftMargin</key><string>wide</string><key>NSScalingFactor</key><real>0</real>'

# The readers' hostile inputs, in sizes the replay reads at once: phones' line
# ends, escaped data: photos, soft breaks before the end, quotes that never
# close, many categories, long inheritance chains, end tags that close nothing,
# deep braces and numbers past every range.
repeat() { local out=""; for ((n = 0; n < $2; ++n)); do out+="$1"; done; printf '%s' "$out"; }
text fuzz_vcard_reader cr-cr-lf 'BEGIN:VCARD\r\r\nVERSION:3.0\r\r\nN:Doe;Jo\r\r\nPHOTO;ENCODING=b:AAAA\r\r\n AAAA\r\r\nEND:VCARD\r\r\n'
text fuzz_vcard_reader escaped-data-uri 'BEGIN:VCARD\nVERSION:4.0\nPHOTO:data:image/png;base64\\,AAAA\nEND:VCARD\n'
text fuzz_vcard_reader soft-break-space 'BEGIN:VCARD\r\nADR;ENCODING=QUOTED-PRINTABLE:;;Street;City;;;=\r\n \r\nEND:VCARD\r\n'
text fuzz_vcard_reader unclosed-quote "BEGIN:VCARD\r\nNOTE;X=\"QUOTED-PRINTABLE:$(repeat 'abc=\r\n' 200)END:VCARD\r\n"
text fuzz_vcard_reader unclosed-quote-base64 "BEGIN:VCARD\r\nPHOTO;X=\"BASE64:$(repeat 'QUJD\r\n' 200)\r\nEND:VCARD\r\n"
text fuzz_vcard_reader categories "BEGIN:VCARD\r\nFN:Many\r\nCATEGORIES:$(repeat 'c,d,c,' 300)\r\nEND:VCARD\r\n"
text fuzz_eomodel chain "{entities = ({name = E;}, $(for ((n = 1; n < 100; ++n)); do printf '{name = E%d; parent = E%s;}, ' $n "$( ((n > 1)) && echo $((n - 1)))"; done));}"
text fuzz_html_reader unmatched-end-tags "$(repeat '<span>' 500)$(repeat '</em>' 500)<b>end</b></span>after"
text fuzz_html_reader ampersands "$(repeat '&' 2000)&amp"
text fuzz_html_reader font-size-overflow '<font size=+9223372036854775807>x</font><font size=-9223372036854775808>y</font>'
text fuzz_rtf_reader deep-braces "{\\\\rtf1 $(repeat '{' 5000){\\\\b x}y$(repeat '}' 5000)z}"
text fuzz_rtf_reader huge-parameters '{\\rtf1\\fs99999999999999999999999\\u-99999999999999 x\\paperw99999999999999\\cf99999999999999 y}'

flags=(-std=c++20 -O1 -Iplatform -Imedia -Iexpression -Ikits -Itests -I.)
libs=(-L$lib/lib -L$lib/Frameworks/QVKFoundation.framework -L$lib/Frameworks/QVKiPhoto.framework
      -L$lib/Frameworks/QVKExpression.framework
      -lQVKiPhoto -lQVKExpression -lnsappkit -lQVKFoundation -lnsfoundation -lpng -ljpeg -ltiff
      -Wl,-rpath,$PWD/$lib/lib -Wl,-rpath,$PWD/$lib/Frameworks/QVKFoundation.framework
      -Wl,-rpath,$PWD/$lib/Frameworks/QVKiPhoto.framework -Wl,-rpath,$PWD/$lib/Frameworks/QVKExpression.framework)
g++ "${flags[@]}" -fsanitize=address,undefined fuzz/corpus/write_seeds.cpp tests/tools/iphoto_fixtures.cpp \
    tests/platform/appkit/ImageFiles.cpp "${libs[@]}" -o /tmp/quivera-write-seeds
ASAN_OPTIONS=detect_leaks=0 /tmp/quivera-write-seeds
engine=$lib/Frameworks/QuiveraEngine.framework
g++ "${flags[@]}" -Iengine -fsanitize=address,undefined fuzz/corpus/write_style_seeds.cpp -L$engine -lQuiveraEngine \
    -lQVKBasicApplication "${libs[@]}" -Wl,-rpath,$PWD/$engine -o /tmp/quivera-write-style-seeds
ASAN_OPTIONS=detect_leaks=0 /tmp/quivera-write-style-seeds
g++ "${flags[@]}" -Iengine -fsanitize=address,undefined fuzz/corpus/write_document_seeds.cpp -L$engine -lQuiveraEngine \
    -lQVKBasicApplication "${libs[@]}" -Wl,-rpath,$PWD/$engine -o /tmp/quivera-write-document-seeds
ASAN_OPTIONS=detect_leaks=0 /tmp/quivera-write-document-seeds
g++ "${flags[@]}" -Iengine -fsanitize=address,undefined fuzz/corpus/write_graphic_seeds.cpp -L$engine -lQuiveraEngine \
    -lQVKBasicApplication "${libs[@]}" -Wl,-rpath,$PWD/$engine -o /tmp/quivera-write-graphic-seeds
ASAN_OPTIONS=detect_leaks=0 /tmp/quivera-write-graphic-seeds
g++ "${flags[@]}" -Iengine -fsanitize=address,undefined fuzz/corpus/write_settings_seeds.cpp -L$engine -lQuiveraEngine \
    -lQVKBasicApplication "${libs[@]}" -Wl,-rpath,$PWD/$engine -o /tmp/quivera-write-settings-seeds
ASAN_OPTIONS=detect_leaks=0 /tmp/quivera-write-settings-seeds
g++ "${flags[@]}" -Iengine -fsanitize=address,undefined fuzz/corpus/write_expression_token_seeds.cpp \
    tests/support/ArchiveForgery.cpp -L$engine -lQuiveraEngine -lQVKBasicApplication "${libs[@]}" \
    -Wl,-rpath,$PWD/$engine -o /tmp/quivera-write-expression-token-seeds
ASAN_OPTIONS=detect_leaks=0 /tmp/quivera-write-expression-token-seeds $lib/PlugIns/ExpressionMergeTokens.qvengine
reporting=$lib/Frameworks/QuiveraEngineReporting.framework
g++ "${flags[@]}" -Iengine -fsanitize=address,undefined fuzz/corpus/write_report_seeds.cpp -L$reporting \
    -lQuiveraEngineReporting -L$engine -lQuiveraEngine -lQVKBasicApplication -lQVKDataModeling "${libs[@]}" \
    -Wl,-rpath,$PWD/$engine -Wl,-rpath,$PWD/$reporting -o /tmp/quivera-write-report-seeds
ASAN_OPTIONS=detect_leaks=0 /tmp/quivera-write-report-seeds \
    $lib/PlugIns/{EOModelDataSourcePlugin,iPhotoDataSourcePlugin,AddressBookResource,iTunesLibraryResource}.qvengine
