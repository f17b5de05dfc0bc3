// Times a launch on the display named by DISPLAY, for launch_bench.py
// --display: starts PROGRAM, waits until a top-level window of each name
// given is mapped and shows more than one colour (drawn), then ends the
// program. Prints the milliseconds from the start to the first window mapped
// and to the last named window drawn.
//
//     display_watch NAME[,NAME...] PROGRAM [ARGUMENT...]
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { maxNames = 8, maxWindows = 64 };

static double nowMs(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Whether the window shows more than one colour; false while it cannot be read.
static int isDrawn(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return 0;
    XImage* image = XGetImage(display, window, 0, 0, (unsigned)attributes.width, (unsigned)attributes.height,
                              AllPlanes, ZPixmap);
    if (!image) return 0;
    unsigned long first = XGetPixel(image, 0, 0);
    int drawn = 0;
    for (int y = 0; y < attributes.height && !drawn; y += 2)
        for (int x = 0; x < attributes.width && !drawn; x += 2)
            drawn = XGetPixel(image, x, y) != first;
    XDestroyImage(image);
    return drawn;
}

static int ignoreErrors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: display_watch NAME[,NAME...] PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    char* names[maxNames];
    int nameCount = 0;
    for (char* name = strtok(argv[1], ","); name && nameCount < maxNames; name = strtok(NULL, ",")) names[nameCount++] = name;
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "display_watch: no display\n");
        return 2;
    }
    // A window may go between its map and our questions about it.
    XSetErrorHandler(ignoreErrors);
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    double start = nowMs(), firstMapped = -1;
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    Window mapped[maxWindows];
    // The index in `names` of each mapped window's title; -1 for none of them,
    // -2 before its title is read.
    int nameOf[maxWindows];
    int mappedCount = 0, drawnNames[maxNames] = {0}, drawnCount = 0, status = 1;
    while (nowMs() - start < 30000) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify || mappedCount == maxWindows) continue;
            if (firstMapped < 0) firstMapped = nowMs() - start;
            nameOf[mappedCount] = -2;
            mapped[mappedCount++] = event.xmap.window;
        }
        for (int i = 0; i < mappedCount; ++i) {
            if (nameOf[i] == -2) {
                char* title = NULL;
                if (!XFetchName(display, mapped[i], &title) || !title) continue;
                nameOf[i] = -1;
                for (int n = 0; n < nameCount; ++n)
                    if (strcmp(title, names[n]) == 0) nameOf[i] = n;
                XFree(title);
            }
            int n = nameOf[i];
            if (n >= 0 && !drawnNames[n] && isDrawn(display, mapped[i])) {
                drawnNames[n] = 1;
                ++drawnCount;
            }
        }
        if (drawnCount == nameCount) {
            printf("%.1f %.1f\n", firstMapped, nowMs() - start);
            status = 0;
            break;
        }
        if (waitpid(child, NULL, WNOHANG) == child) {
            fprintf(stderr, "display_watch: %s ended before its windows were drawn\n", argv[2]);
            XCloseDisplay(display);
            return 1;
        }
        struct timespec pause = {0, 1000000};
        nanosleep(&pause, NULL);
    }
    if (status) fprintf(stderr, "display_watch: the windows named were not drawn within 30 s\n");
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
    XCloseDisplay(display);
    return status;
}
