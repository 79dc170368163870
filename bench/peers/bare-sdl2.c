/* The least a game could do to show its first frame: an SDL2 window of 640 x 1136, one
 * texture, QUADS textured quads a frame, presented at 60 Hz. It prints how long after its
 * start the first frame was presented, as the game does, so both can be timed alike.
 *
 *   bare-sdl2 [QUADS] [FRAMES]     (defaults: 200 quads, 120 frames)
 */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double secondsNow(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
    const double start = secondsNow();
    const int quads = argc > 1 ? atoi(argv[1]) : 200;
    const int frames = argc > 2 ? atoi(argv[2]) : 120;
    const int width = 640, height = 1136;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "bare-sdl2: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare-sdl2", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : NULL;
    if (!renderer) {
        fprintf(stderr, "bare-sdl2: %s\n", SDL_GetError());
        return 1;
    }
    /* A 64 x 64 picture made here, so that no file is read. */
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    Uint32* pixels = (Uint32*)surface->pixels;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) pixels[y * 64 + x] = ((x ^ y) & 8) ? 0xff3080e0u : 0xffe0a030u;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);

    for (int frame = 0; frame < frames; ++frame) {
        const double frameStart = secondsNow();
        SDL_Event event;
        int quit = 0;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) quit = 1;
        if (quit) break;
        SDL_SetRenderDrawColor(renderer, 20, 20, 40, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < quads; ++i) {
            SDL_Rect to = {(i * 37 + frame * 3) % (width - 64), (i * 53) % (height - 64), 64, 64};
            SDL_RenderCopy(renderer, texture, NULL, &to);
        }
        SDL_RenderPresent(renderer);
        if (frame == 0) {
            fprintf(stderr, "bare-sdl2: first frame presented after %ld ms\n",
                    (long)((secondsNow() - start) * 1000 + 0.5));
        }
        const double wait = 1.0 / 60 - (secondsNow() - frameStart);
        if (wait > 0.001) SDL_Delay((Uint32)(wait * 1000));
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
