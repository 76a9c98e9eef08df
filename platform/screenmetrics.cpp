#include "screenmetrics.h"

#include <QGuiApplication>
#include <QScreen>

namespace solnea {

ScreenMetrics PrimaryScreen::metrics() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize(1024, 768);
    return ScreenMetrics::ofPixels(size.width(), size.height());
}

} // namespace solnea
