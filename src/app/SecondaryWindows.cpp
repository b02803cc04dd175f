#include "app/SecondaryWindows.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace vocitor::app {

QList<QDialog*> createSecondaryWindows(QWidget* owner)
{
    // Class names without the leading "T" are the windows' names.
    // The find/replace dialog and its template library are the search controller's own windows, the
    // multilingual markup dialog the markup controller's, the preferences window the preferences
    // controller's.
    static const char* const names[] = {"AboutBox",   "ZakBox", "RD",       "PH",     "Inta",
                                        "SimpleMenu", "Grida",  "ToolList", "Graf",   "SimpleForm",
                                        "PySet",      "FNav",   "Report1",  "Report2"};
    QList<QDialog*> windows;
    for (const char* name : names) {
        auto* dialog = new QDialog(owner);
        dialog->setObjectName(QString::fromLatin1(name));
        dialog->setWindowTitle(QStringLiteral("Vocitor"));
        dialog->hide();
        windows << dialog;
    }
    return windows;
}

QWidget* createSplash()
{
    auto* splash = new QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
    splash->setObjectName(QStringLiteral("LogoForm"));
    splash->setFixedSize(404, 80);
    splash->setStyleSheet(QStringLiteral("background: #1f3b5c; color: white;"));
    auto* layout = new QVBoxLayout(splash);
    auto* label = new QLabel(QStringLiteral("Vocitor"), splash);
    QFont font = label->font();
    font.setPointSize(24);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        splash->move(screen->geometry().center() - QPoint(202, 40));
    return splash;
}

} // namespace vocitor::app
