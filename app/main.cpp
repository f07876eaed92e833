// Entry point of the desktop program.
#include "TessvaleApp.h"

int main(int argc, char** argv)
{
    CTessvaleApp app(argc, argv);
    return app.InitInstance();
}
