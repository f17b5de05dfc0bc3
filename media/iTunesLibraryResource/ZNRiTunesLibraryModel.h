#pragma once
// The model of a music library's records, named "iTunes": tracks, playlists,
// albums, artists and genres, with the keys their objects answer.
#include "foundation/runtime/Export.h"

class KLTModel;

NS_EXPORT KLTModel* ZNRiTunesLibraryModel();
