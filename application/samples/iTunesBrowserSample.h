#pragma once
// The music-library browser's sample: a report over the user's current
// music library, one line per song (name, artist, album) in a table, for
// printing merged over the songs chosen in the browser. Needs the engine
// plug-in of the music library, which the maker loads from the plug-in
// folder it is given.
#include <string>

bool writeiTunesBrowserSample(const std::string& path, const std::string& pluginFolder, std::string* error);
