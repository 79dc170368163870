/* Watches the X display for top-level windows being mapped and prints, for each, a line
 * "<CLOCK_MONOTONIC milliseconds> <window name>" the moment the server says so. The start-up
 * measurements time a program's window by it: polling with xwininfo costs a process a try
 * and sees the map up to one poll late.
 *
 *   map-watch            (until killed; one line a mapped window, flushed at once)
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double millisecondsNow(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec * 1000.0 + (double)now.tv_nsec / 1e6;
}

/* The UTF-8 name a toolkit sets, else the old WM_NAME; "" when it has neither. */
static void printName(Display* display, Window window) {
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* value = NULL;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &value) == Success &&
        value && count > 0) {
        printf("%.*s", (int)count, (const char*)value);
        XFree(value);
        return;
    }
    if (value) XFree(value);
    char* name = NULL;
    if (XFetchName(display, window, &name) && name) {
        printf("%s", name);
        XFree(name);
    }
}

static int ignoreErrors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0; /* a window gone before its name was read */
}

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "map-watch: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    printf("ready\n");
    fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify || event.xmap.event != DefaultRootWindow(display)) continue;
        printf("%.1f ", millisecondsNow());
        printName(display, event.xmap.window);
        printf("\n");
        fflush(stdout);
    }
}
