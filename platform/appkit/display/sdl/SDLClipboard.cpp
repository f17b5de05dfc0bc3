/*
 * Keeps pasteboard contents in a local server and mirrors the general one's string type to SDL's
 * clipboard. Reads of types, count or data first take in outside text, so they answer from the
 * same contents; writes go to the local server, then to the clipboard. `known_` joins the two
 * directions by telling text already seen from new text.
 */
#include "appkit/display/sdl/SDLClipboard.h"

#include "appkit/PasteboardTypes.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace ns {

namespace {

bool isGeneral(const std::string& pasteboard) { return pasteboard == NSGeneralPboard; }

} // namespace

void SDLClipboard::takeOutsideText(const std::string& pasteboard) const {
    if (!isGeneral(pasteboard) || !SDL_HasClipboardText()) return;
    char* raw = SDL_GetClipboardText();
    if (!raw) return;
    std::string text = raw;
    SDL_free(raw);
    // Without this test each read would declare the string type anew, even for text this program
    // put there itself.
    if (text == known_) return;
    known_ = text;
    local_.declareTypes(pasteboard, {NSStringPboardType});
    local_.setData(pasteboard, NSStringPboardType, Data::with(std::string_view(text)));
}

int SDLClipboard::declareTypes(const std::string& pasteboard, const std::vector<std::string>& types) {
    int count = local_.declareTypes(pasteboard, types);
    // Other programs must not keep pasting what was there before.
    if (isGeneral(pasteboard) && !known_.empty()) {
        known_.clear();
        SDL_SetClipboardText("");
    }
    return count;
}

int SDLClipboard::addTypes(const std::string& pasteboard, const std::vector<std::string>& types) {
    return local_.addTypes(pasteboard, types);
}

std::vector<std::string> SDLClipboard::types(const std::string& pasteboard) const {
    takeOutsideText(pasteboard);
    return local_.types(pasteboard);
}

int SDLClipboard::changeCount(const std::string& pasteboard) const {
    takeOutsideText(pasteboard);
    return local_.changeCount(pasteboard);
}

bool SDLClipboard::setData(const std::string& pasteboard, const std::string& type, Ref<Data> data) {
    // What the local server refuses does not reach the clipboard either.
    if (!local_.setData(pasteboard, type, data)) return false;
    if (isGeneral(pasteboard) && type == NSStringPboardType && data) {
        // Remembered so that the next read takes this text for our own, not another program's.
        known_.assign(reinterpret_cast<const char*>(data->bytes()), data->length());
        SDL_SetClipboardText(known_.c_str());
    }
    return true;
}

Ref<Data> SDLClipboard::data(const std::string& pasteboard, const std::string& type) const {
    takeOutsideText(pasteboard);
    return local_.data(pasteboard, type);
}

void SDLClipboard::release(const std::string& pasteboard) { local_.release(pasteboard); }

} // namespace ns
