/* The second reference for reading a large XML property list: libxml2
 * reading the file into memory and building its whole tree (xmlReadMemory),
 * then freeing it, as a program that reads a document into objects does.
 * Prints the number of the root's child elements so the tree cannot be left out.
 *
 *     xml_tree FILE
 */
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: xml_tree FILE\n");
        return 2;
    }
    FILE* file = fopen(argv[1], "rb");
    if (!file) {
        fprintf(stderr, "xml_tree: cannot open %s\n", argv[1]);
        return 1;
    }
    fseek(file, 0, SEEK_END);
    long size = ftell(file);
    fseek(file, 0, SEEK_SET);
    char* bytes = malloc((size_t)size);
    if (!bytes || fread(bytes, 1, (size_t)size, file) != (size_t)size) {
        fprintf(stderr, "xml_tree: cannot read %s\n", argv[1]);
        return 1;
    }
    fclose(file);
    xmlDocPtr document = xmlReadMemory(bytes, (int)size, argv[1], NULL, XML_PARSE_NONET | XML_PARSE_HUGE);
    free(bytes);
    if (!document) {
        fprintf(stderr, "xml_tree: %s is not well formed\n", argv[1]);
        return 1;
    }
    long elements = (long)xmlChildElementCount(xmlDocGetRootElement(document));
    xmlFreeDoc(document);
    printf("%ld\n", elements);
    return 0;
}
