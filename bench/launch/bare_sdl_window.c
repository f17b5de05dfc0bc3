// The reference of the display benchmarks: a bare SDL2 program that opens one
// window titled "Bare" (400 x 300, or the width and height it is given),
// draws it (white, with a black square) and waits until it is closed or
// ended. The display launch (launch_bench.py --display) times its first
// drawing; page_display_bench times a wheel turn to its pixels: each turn
// fills the whole window with the other of two colours and pushes it.
#include <SDL2/SDL.h>

#include <stdlib.h>

int main(int argc, char** argv) {
    // Drawn by software into the window, as the application draws: no
    // graphics library to load.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    int width = argc > 2 ? atoi(argv[1]) : 400, height = argc > 2 ? atoi(argv[2]) : 300;
    if (width <= 0 || height <= 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, 0);
    if (!window) return 1;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 255, 255, 255));
    SDL_Rect square = {100, 100, 50, 50};
    SDL_FillRect(surface, &square, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window);
    SDL_Event event;
    int turns = 0;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) SDL_UpdateWindowSurface(window);
        if (event.type == SDL_MOUSEWHEEL) {
            const Uint8 level = ++turns % 2 ? 40 : 220;
            SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, level, level, 255));
            SDL_UpdateWindowSurface(window);
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
