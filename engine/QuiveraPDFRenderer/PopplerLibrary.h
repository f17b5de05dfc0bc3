#pragma once
// Poppler, which draws PDF pictures, is loaded the first time a picture is
// read: most documents have none, and poppler brings a dozen libraries
// (NSS, OpenJPEG, LCMS...) whose loading every launch would otherwise pay.
#include <poppler.h>

#include <string>

struct PopplerLibrary {
    decltype(&poppler_document_new_from_bytes) documentNewFromBytes;
    decltype(&poppler_document_get_n_pages) documentGetNPages;
    decltype(&poppler_document_get_page) documentGetPage;
    decltype(&poppler_page_get_size) pageGetSize;
    decltype(&poppler_page_render) pageRender;

    // The functions, loaded once; nullptr with the reason in `error` when
    // the library is missing or lacks one of them.
    static const PopplerLibrary* shared(std::string* error);
};
