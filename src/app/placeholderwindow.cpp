#include "app/placeholderwindow.h"

#include <QGuiApplication>
#include <QScreen>

PlaceholderWindow::PlaceholderWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QString::fromUtf8("無題 - Nemor Pictra 0.9"));
    resize(300, 700);
    move(QGuiApplication::primaryScreen()->availableGeometry().topLeft());
}
