// CTessvaleApp: starts the program, runs the main form modally and ends with it.
#pragma once

#include <QApplication>

class CTessvaleApp : public QApplication {
    Q_OBJECT
public:
    CTessvaleApp(int& argc, char** argv);

    /// Runs the main form; returns when it closes.
    int InitInstance();
};
