/* The least a game could do: an SDL2 window of 640 x 1136, QUADS textured quads a frame,
 * presented at 60 Hz. It prints how long after its start the first frame was presented, as
 * the game does, so both can be timed alike.
 *
 * To draw what a frame of the game draws (the game's debug line "a painted frame drew ..."
 * gives the figures), SCREENS sets the quads' total area in outputs (each quad is a square of
 * SCREENS x 640 x 1136 / QUADS pixels; default: 64 x 64 pixel quads), and TEXTURES the number
 * of 512 x 512 pictures they take turns with (a texture switch every QUADS / TEXTURES quads).
 * Pictures are sampled linearly and blended, as the game's are. PAINTED is the share of the
 * frames drawn and presented (the game skips a frame equal to the one shown): at 0 only the
 * first frame is drawn, and the loop then only polls events and waits, as on a still screen.
 * With no QUADS (0) a painted frame is a clear and a present: the floor of any window.
 *
 * CHANGED, when above 0, is the share of the output a painted frame changes (the game's debug
 * line "a painted frame repainted ... outputs" gives it): after the first frame only a square
 * of that area in the middle is painted again (the clip set, the rest kept) and, with SEND at
 * 1 (the default) and GLX_MESA_copy_sub_buffer at hand, only that square is sent to the X
 * server; with SEND at 0 the frame is presented whole (llvmpipe happens to keep the back
 * buffer). This is the least a program showing such a change could do.
 *
 *   bare-sdl2 [QUADS] [FRAMES] [SCREENS] [TEXTURES] [PAINTED] [CHANGED] [SEND]
 *   (defaults: 200 quads, 120 frames, 64 x 64 pixel quads, 1 texture, every frame painted,
 *   every frame painted whole)
 */
#include <SDL.h>
#include <SDL_syswm.h>
#include <math.h>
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
    const double screens = argc > 3 ? atof(argv[3]) : 0;
    const int textureCount = argc > 4 && atoi(argv[4]) > 0 ? atoi(argv[4]) : 1;
    const double painted = argc > 5 ? atof(argv[5]) : 1;
    const double changed = argc > 6 ? atof(argv[6]) : 0;
    const int send = argc > 7 ? atoi(argv[7]) : 1;
    const int width = 640, height = 1136;
    int side = 64;
    if (screens > 0 && quads > 0) side = (int)(sqrt(screens * width * height / quads) + 0.5);
    if (side < 1) side = 1;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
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
    /* Pictures made here, so that no file is read; partly translucent, as sprites are. */
    enum { kPicture = 512, kMaxTextures = 64 };
    SDL_Texture* textures[kMaxTextures];
    const int textureTotal = textureCount < kMaxTextures ? textureCount : kMaxTextures;
    for (int t = 0; t < textureTotal; ++t) {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, kPicture, kPicture, 32, SDL_PIXELFORMAT_RGBA32);
        Uint32* pixels = (Uint32*)surface->pixels;
        for (int y = 0; y < kPicture; ++y)
            for (int x = 0; x < kPicture; ++x)
                pixels[y * kPicture + x] = (((x ^ y) & 8) ? 0xff3080e0u : 0x80e0a030u) + (Uint32)t;
        textures[t] = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_SetTextureBlendMode(textures[t], SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(surface);
    }
    const int perTexture = quads / textureTotal > 0 ? quads / textureTotal : 1;
    /* The changed square, and the X call that sends it alone. */
    SDL_Rect dirty = {0, 0, width, height};
    if (changed > 0) {
        int square = (int)(sqrt(changed * width * height) + 0.5);
        if (square > width) square = width;
        if (square > height) square = height;
        if (square < 1) square = 1;
        dirty = (SDL_Rect){(width - square) / 2, (height - square) / 2, square, square};
    }
    typedef void (*CopySubBuffer)(Display*, unsigned long, int, int, int, int);
    CopySubBuffer copySubBuffer = NULL;
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (changed > 0 && send && SDL_GetWindowWMInfo(window, &wm) && wm.subsystem == SDL_SYSWM_X11)
        copySubBuffer = (CopySubBuffer)SDL_GL_GetProcAddress("glXCopySubBufferMESA");
    const SDL_Rect picture = {0, 0, side < kPicture ? side : kPicture, side < kPicture ? side : kPicture};

    for (int frame = 0; frame < frames; ++frame) {
        const double frameStart = secondsNow();
        SDL_Event event;
        int quit = 0;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) quit = 1;
        if (quit) break;
        if (frame == 0 || (long)((frame + 1) * painted) > (long)(frame * painted)) {
            const int part = frame > 0 && changed > 0;
            SDL_SetRenderDrawColor(renderer, 20, 20, 40, 255);
            if (part) {
                SDL_RenderSetClipRect(renderer, &dirty);
                SDL_RenderFillRect(renderer, &dirty);
            } else {
                SDL_RenderSetClipRect(renderer, NULL);
                SDL_RenderClear(renderer);
            }
            for (int i = 0; i < quads; ++i) {
                const int spanX = width > side ? width - side : 1, spanY = height > side ? height - side : 1;
                SDL_Rect to = {(i * 37 + frame * 3) % spanX, (i * 53) % spanY, side, side};
                SDL_RenderCopy(renderer, textures[(i / perTexture) % textureTotal], &picture, &to);
            }
            if (part && copySubBuffer) {
                SDL_RenderFlush(renderer);
                copySubBuffer(wm.info.x11.display, (unsigned long)wm.info.x11.window, dirty.x,
                              height - dirty.y - dirty.h, dirty.w, dirty.h);
            } else {
                SDL_RenderPresent(renderer);
            }
        }
        if (frame == 0) {
            fprintf(stderr, "bare-sdl2: first frame presented after %ld ms\n",
                    (long)((secondsNow() - start) * 1000 + 0.5));
        }
        const double wait = 1.0 / 60 - (secondsNow() - frameStart);
        if (wait > 0.001) SDL_Delay((Uint32)(wait * 1000));
    }
    for (int t = 0; t < textureTotal; ++t) SDL_DestroyTexture(textures[t]);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
