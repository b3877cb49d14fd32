#pragma once
#include <QObject>

// The program's own end: "Esci" of the login window, the exit picture and the closing of
// the start window. Nothing else ends the program.
class App : public QObject {
    Q_OBJECT
public:
    static App* instance();
    static void terminate();

signals:
    void terminated();
};
