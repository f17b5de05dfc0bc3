#pragma once
// The layer's cursors on the display: the standard shapes as the display's
// system cursors, custom ones made from their image (device pixels, hot spot
// from the image's top left). Display cursors are made once per cursor and
// kept with it for as long as the display is open.
#include "foundation/runtime/Object.h"

#include <map>

struct SDL_Cursor;

namespace ns {

class Cursor;

class NS_EXPORT SDLCursors {
public:
    explicit SDLCursors(float scale) : scale_(scale) {}
    ~SDLCursors();
    SDLCursors(const SDLCursors&) = delete;
    SDLCursors& operator=(const SDLCursors&) = delete;

    void show(Cursor* cursor);
    void setHidden(bool hidden);

private:
    SDL_Cursor* make(Cursor* cursor);

    float scale_;
    // Keeping the cursor keeps its address from being reused by another.
    std::map<Cursor*, std::pair<Ref<Cursor>, SDL_Cursor*>> made_;
};

} // namespace ns
