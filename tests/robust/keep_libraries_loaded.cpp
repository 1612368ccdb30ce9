// Linked into every program of the sanitizer build: shared libraries are never
// unloaded. The OpenGL vendor library loads the Mesa driver, and unloads it
// again while probing and at exit; the leak checker, which runs last, can
// then name none of the driver's frames, and its allocations could be told
// apart from the program's only by suppressing everything unnamed. With the
// libraries kept, every frame has its library's name, and lsan.supp lists
// the third-party libraries by name.
#include <dlfcn.h>

// Takes the place of the C library's dlclose (and of the sanitizer runtime's
// interceptor, which is a weak definition): the handle stays valid.
extern "C" int dlclose(void*) {
    return 0;
}
