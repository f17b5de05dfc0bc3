#pragma once
// The print mark the document chooser of the music-library browser puts on
// a document, kept in the document's system information under
// "selectedByiTunesBrowser"; also answered by documents as
// "selectedByiTunesBrowser" and "setSelectedByiTunesBrowser:".
class ZNRDocument;

bool ZNRDocumentSelectedByiTunesBrowser(const ZNRDocument* document);
void ZNRDocumentSetSelectedByiTunesBrowser(ZNRDocument* document, bool selected);
