/* The reference for reading a large XML property list: libxml2's streaming
 * reader walking every node of the file and building nothing. Prints the
 * number of nodes so the walk cannot be left out.
 *
 *     xml_scan FILE
 */
#include <libxml/xmlreader.h>
#include <stdio.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: xml_scan FILE\n");
        return 2;
    }
    xmlTextReaderPtr reader = xmlReaderForFile(argv[1], NULL, XML_PARSE_NONET | XML_PARSE_HUGE);
    if (!reader) {
        fprintf(stderr, "xml_scan: cannot open %s\n", argv[1]);
        return 1;
    }
    long nodes = 0;
    int status;
    while ((status = xmlTextReaderRead(reader)) == 1) ++nodes;
    xmlFreeTextReader(reader);
    if (status != 0) {
        fprintf(stderr, "xml_scan: %s is not well formed\n", argv[1]);
        return 1;
    }
    printf("%ld\n", nodes);
    return 0;
}
