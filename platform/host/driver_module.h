/* The desktop driver module as the program reaches it: one function that the
   dynamic linker finds by name, answering with a table of C functions over
   C types. Nothing else crosses between the two: the module links its own
   copies of what it needs and takes no symbol from the program, and the
   program links no display library. The window system's driver interface
   (driver.h) is made of this table on the program's side (module_driver.cpp);
   the module serves it from its SDL driver (sdl/sdl_driver.cpp). Numbered
   values (window kinds, show states, cursors, keys, mouse buttons and
   actions) are those of driver.h's enumerations, in their order. */
#ifndef QV_HOST_DRIVER_MODULE_H
#define QV_HOST_DRIVER_MODULE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Changed with every change of a type or of the table: a module built for
   another one is refused. */
#define QV_DRIVER_VERSION 1

typedef uint32_t QvWindow;

typedef struct QvWindowOptions {
    int kind;
    const char* title; /* UTF-8 */
    int x, y;          /* top-left of the inside, in screen units */
    int width, height;
    QvWindow transientFor; /* the owner's window, or 0 */
    int modal;
} QvWindowOptions;

typedef struct QvKeyEvent {
    int key;
    uint32_t ch; /* for a character key: its unshifted character */
    int down, repeat;
    int shift, ctrl, alt;
    uint8_t scancode;
} QvKeyEvent;

typedef struct QvMouseEvent {
    QvWindow window;
    int action, button;
    int x, y; /* inside the window, top-left origin, in units */
    int clicks;
    int wheelY, wheelX;
    int shift, ctrl, alt;
} QvMouseEvent;

/* A window's picture: 0xAARRGGBB words, row 0 at the top, in device pixels. */
typedef struct QvPixels {
    const uint32_t* pixels;
    int width, height;
    int stride;   /* bytes a row */
    int sharedId; /* the System V segment the pixels start, or -1 */
} QvPixels;

/* An area of a picture: top-left origin, in device pixels. */
typedef struct QvRect {
    int x, y, width, height;
} QvRect;

/* What the window system hears from the driver. Called on the driver's own
   thread; each only queues work. */
typedef struct QvDriverEvents {
    void* sink;
    void (*key)(void* sink, const QvKeyEvent* e);
    void (*text)(void* sink, const char* utf8, size_t length);
    void (*composing)(void* sink, const char* utf8, size_t length, size_t caret);
    void (*mouse)(void* sink, const QvMouseEvent* e);
    void (*moved)(void* sink, QvWindow w, int x, int y, int width, int height);
    void (*showStateChanged)(void* sink, QvWindow w, int state);
    void (*closeRequested)(void* sink, QvWindow w);
    void (*focusChanged)(void* sink, QvWindow w, int focused);
    void (*exposed)(void* sink, QvWindow w);
} QvDriverEvents;

typedef struct QvDriver QvDriver;

/* Receives a text the driver hands out; it is valid during the call only. */
typedef void (*QvTakeText)(void* into, const char* utf8, size_t length);

/* The desktop's selections: the clipboard, and the text selected last. */
#define QV_CLIPBOARD 0
#define QV_PRIMARY 1

/* The driver's calls, as driver.h describes them there (coordinates and
   sizes in units, pictures in device pixels). Every call but the selection
   getters only queues work and returns. */
typedef struct QvDriverFuncs {
    /* A driver on the desktop the environment names; NULL when none answers
       (the reason went to the error output). events stays valid as long as
       the driver. */
    QvDriver* (*open)(const QvDriverEvents* events);
    void (*close)(QvDriver* d);

    double (*scale)(QvDriver* d);
    void (*screen)(QvDriver* d, int* width, int* height, int* largestWidth, int* largestHeight);
    int (*showsSharedSurfaces)(QvDriver* d);

    QvWindow (*createWindow)(QvDriver* d, const QvWindowOptions* options);
    void (*destroyWindow)(QvDriver* d, QvWindow w);
    void (*setTitle)(QvDriver* d, QvWindow w, const char* utf8);
    void (*setIcon)(QvDriver* d, QvWindow w, const uint32_t* argb, int width, int height);
    void (*setGeometry)(QvDriver* d, QvWindow w, int x, int y, int width, int height);
    void (*setShowState)(QvDriver* d, QvWindow w, int state);
    void (*raise)(QvDriver* d, QvWindow w);
    void (*setCursor)(QvDriver* d, QvWindow w, int cursor);
    void (*setMouseCapture)(QvDriver* d, int on);
    void (*setTextInputArea)(QvDriver* d, QvWindow w, int x, int y, int width, int height);
    /* The picture is not touched after the call returns. */
    void (*present)(QvDriver* d, QvWindow w, const QvPixels* picture, const QvRect* areas,
                    size_t count);

    /* selection: QV_CLIPBOARD or QV_PRIMARY. The getter calls take with the
       text and returns 1, or returns 0 when there is none. */
    void (*setSelectionText)(QvDriver* d, int selection, const char* utf8, size_t length);
    int (*selectionText)(QvDriver* d, int selection, QvTakeText take, void* into);
    int (*hasSelectionText)(QvDriver* d, int selection);
} QvDriverFuncs;

/* The module's one entry point: its table, or NULL for another version. */
const QvDriverFuncs* qvDriverModule(unsigned version);

#ifdef __cplusplus
}
#endif

#endif
