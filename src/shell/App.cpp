#include "App.h"


App* App::instance()
{
    static App app;
    return &app;
}

void App::terminate()
{
    // Start-up connects this to the end of the event loop.
    emit instance()->terminated();
}
