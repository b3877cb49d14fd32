#include "App.h"

#include <QCoreApplication>

App* App::instance()
{
    static App app;
    return &app;
}

void App::terminate()
{
    emit instance()->terminated();
    QCoreApplication::exit(0);
}
