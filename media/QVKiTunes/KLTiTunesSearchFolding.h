#pragma once
// Texts folded for the search once, so that matching a word is a plain byte
// search. The folding is the one KLTCaseInsensitiveNeedle compares by: each
// code point (malformed bytes read as U+FFFD) by simple case folding. Every
// folded code point is written with UTF-8's bit layout, which is one to one
// and tells a code point's first byte from the others, so a folded word is
// found in a folded text exactly where the needle would find it.
#include "foundation/runtime/Export.h"

#include <string>
#include <string_view>

NS_EXPORT void KLTiTunesAppendFolded(std::string& folded, std::string_view text);
