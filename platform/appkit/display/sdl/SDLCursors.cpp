/*
 * Makes an SDL cursor the first time a cursor is shown and finds it again by address afterwards.
 * Standard names map to system shapes; other cursors have their image drawn into a bitmap, copied
 * to an SDL surface and turned into a colour cursor. The object must go before SDL's video is shut
 * down, since its destructor frees those cursors through SDL.
 */
#include "appkit/display/sdl/SDLCursors.h"

#include "appkit/BitmapImageRep.h"
#include "appkit/Cursor.h"
#include "appkit/GraphicsContext.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstring>

namespace ns {

namespace {

SDL_SystemCursor systemCursorNamed(const std::string& name) {
    if (name == "ibeam") return SDL_SYSTEM_CURSOR_IBEAM;
    if (name == "crosshair") return SDL_SYSTEM_CURSOR_CROSSHAIR;
    if (name == "pointingHand" || name == "openHand") return SDL_SYSTEM_CURSOR_HAND;
    if (name == "closedHand") return SDL_SYSTEM_CURSOR_SIZEALL;
    if (name == "resizeLeftRight") return SDL_SYSTEM_CURSOR_SIZEWE;
    // Any other standard name falls back to the arrow.
    return SDL_SYSTEM_CURSOR_ARROW;
}

} // namespace

SDLCursors::~SDLCursors() {
    for (auto& [cursor, entry] : made_) SDL_FreeCursor(entry.second);
}

SDL_Cursor* SDLCursors::make(Cursor* cursor) {
    if (!cursor->standardName().empty()) return SDL_CreateSystemCursor(systemCursorNamed(cursor->standardName()));
    Image* image = cursor->image();
    if (!image) return nullptr;
    // Rounded up so that a part pixel at the edge is kept: 17 points at scale 1.5 are 25.5, so 26
    // pixels.
    int width = static_cast<int>(std::ceil(image->size().width * scale_));
    int height = static_cast<int>(std::ceil(image->size().height * scale_));
    Ref<GraphicsContext> context = GraphicsContext::contextWithPixelSize(width, height);
    if (!context) return nullptr;
    GraphicsContext::saveGraphicsState();
    GraphicsContext::setCurrentContext(context.get());
    image->drawInRect(MakeRect(0, 0, width, height), {}, CompositeSourceOver, 1);
    GraphicsContext::restoreGraphicsState();
    Ref<BitmapImageRep> pixels = context->bitmapImageRep();
    if (!pixels) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    // Copied row by row, since the surface and the bitmap may pad their rows differently.
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<unsigned char*>(surface->pixels) + y * surface->pitch,
                    pixels->bitmapData() + y * pixels->bytesPerRow(), static_cast<std::size_t>(width) * 4);
    SDL_Cursor* made = SDL_CreateColorCursor(surface, static_cast<int>(cursor->hotSpot().x * scale_),
                                             static_cast<int>(cursor->hotSpot().y * scale_));
    // SDL's cursor holds its own copy of the pixels, so the surface can go at once.
    SDL_FreeSurface(surface);
    return made;
}

void SDLCursors::show(Cursor* cursor) {
    if (!cursor) return;
    auto it = made_.find(cursor);
    if (it == made_.end()) {
        SDL_Cursor* made = make(cursor);
        // A failure is not stored: the pointer keeps its present shape and the next call tries
        // again.
        if (!made) return;
        it = made_.emplace(cursor, std::make_pair(Ref<Cursor>(cursor), made)).first;
    }
    SDL_SetCursor(it->second.second);
}

void SDLCursors::setHidden(bool hidden) { SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE); }

} // namespace ns
