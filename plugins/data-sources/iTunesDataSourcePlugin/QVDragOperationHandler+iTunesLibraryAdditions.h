#pragma once
// Whether dragged files are music libraries a document can attach: every
// one of the library resource's file types and carrying one of its default
// file names or, under any other name, holding a library. The lists are
// read from the engine's class once. Also
// answered by any drop handler as "filenamesAreiTunesLibraryFileTypes:".
#include <string>
#include <vector>

class QVDragOperationHandler;

bool QVDragOperationHandlerFilenamesAreiTunesLibraryFileTypes(const QVDragOperationHandler* handler,
                                                             const std::vector<std::string>& filenames);
