#include "app/Application.h"

#include <QApplication>
#include <QMainWindow>

namespace vocitor::app {

int runApplication(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.show();
    return app.exec();
}

} // namespace vocitor::app
