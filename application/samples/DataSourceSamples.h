#pragma once
// The data-source samples: a product list over a database model kept inside
// the document, and a photo list over a small photo library the maker builds
// inside the document's package. Both need the data-source plug-ins, which
// the maker loads from the plug-in folder it is given.
#include <string>

bool writeDataSourceSamples(const std::string& folder, const std::string& pluginFolder, std::string* error);
