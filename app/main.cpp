// wordsnake: opens the framework, creates the application and hands it control.
#include "helloApp.h"
#include "lum.h"

int main(int, char**) {
    lumOpen();
    helloApp* app = new helloApp();
    app->selfStart();
    return 0;
}
