// wordsnake: opens the framework, creates the application and hands it control.
#include "luApp.h"
#include "lum.h"

int main(int, char**) {
    lumOpen();
    luApp* app = new luApp();
    app->selfStart();
    return 0;
}
