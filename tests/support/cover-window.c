/* Covers a program's window for a while, as another window dragged over it would: waits for a
 * top-level window named NAME to be mapped, AFTER seconds later maps a window over the whole
 * screen, and SECONDS after that takes it away again.
 *
 *   cover-window NAME AFTER SECONDS
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static int named(Display* display, Window window, const char* name) {
    char* found = NULL;
    int same = XFetchName(display, window, &found) && found && strcmp(found, name) == 0;
    if (found) XFree(found);
    return same;
}

static void sleepSeconds(double seconds) {
    struct timespec span = {(time_t)seconds, (long)((seconds - (double)(time_t)seconds) * 1e9)};
    nanosleep(&span, NULL);
}

static int ignoreErrors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0; /* a window gone before its name was read */
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: cover-window NAME AFTER SECONDS\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "cover-window: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    /* The window may be up already, if this program was slow to start. */
    int shown = 0;
    Window parent, *children = NULL;
    unsigned int count = 0;
    if (XQueryTree(display, root, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !shown; ++i) {
            XWindowAttributes window;
            shown = XGetWindowAttributes(display, children[i], &window) && window.map_state == IsViewable &&
                    named(display, children[i], argv[1]);
        }
        if (children) XFree(children);
    }
    while (!shown) {
        XEvent event;
        XNextEvent(display, &event);
        shown =
            event.type == MapNotify && event.xmap.event == root && named(display, event.xmap.window, argv[1]);
    }
    sleepSeconds(atof(argv[2]));
    XSetWindowAttributes attributes;
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
    const Window cover =
        XCreateWindow(display, root, 0, 0, (unsigned)DisplayWidth(display, DefaultScreen(display)),
                      (unsigned)DisplayHeight(display, DefaultScreen(display)), 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    sleepSeconds(atof(argv[3]));
    XDestroyWindow(display, cover);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
