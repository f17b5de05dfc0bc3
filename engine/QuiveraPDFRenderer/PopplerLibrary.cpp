/*
 * Binds the Poppler functions at run time and keeps the outcome, good or bad, for the life of the
 * process. An empty error text is what marks a load as successful.
 */
#include "QuiveraPDFRenderer/PopplerLibrary.h"

#include <dlfcn.h>

namespace {

struct Loaded {
    PopplerLibrary functions{};
    std::string error;
};

template <typename Function> bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

Loaded load() {
    Loaded loaded;
    // Never closed: pictures keep their documents and pages for as long as they live.
    void* library = dlopen(QUIVERA_POPPLER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    PopplerLibrary& f = loaded.functions;
    // Stops at the first failure, so no symbol is looked up in a library that did not open, and
    // dlerror below describes the step that failed.
    if (!library || !find(library, "poppler_document_new_from_bytes", f.documentNewFromBytes) ||
        !find(library, "poppler_document_get_n_pages", f.documentGetNPages) ||
        !find(library, "poppler_document_get_page", f.documentGetPage) ||
        !find(library, "poppler_page_get_size", f.pageGetSize) ||
        !find(library, "poppler_page_render", f.pageRender)) {
        const char* reason = dlerror();
        loaded.error = std::string("The PDF renderer cannot be loaded: ") + (reason ? reason : "unknown reason") + ".";
    }
    return loaded;
}

} // namespace

const PopplerLibrary* PopplerLibrary::shared(std::string* error) {
    // Initialised on the first call, once even with several threads. A failure is kept too, so
    // later calls report the same reason without trying again.
    static const Loaded loaded = load();
    if (loaded.error.empty()) return &loaded.functions;
    if (error) *error = loaded.error;
    return nullptr;
}
