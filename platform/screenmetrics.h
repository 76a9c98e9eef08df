// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>

#include <vector>

namespace solnea {

// Values and the source interface only, no code to link: the drawing library lays pages out by
// them. The screens themselves are read by PrimaryScreen (primaryscreen.h).

// The whole screen in twips (1/1440 inch) and the twips in one pixel.
struct ScreenMetrics {
    int widthTwips = 0;
    int heightTwips = 0;
    int twipsPerPixelX = 15;
    int twipsPerPixelY = 15;

    static ScreenMetrics ofPixels(int width, int height) { return {width * 15, height * 15, 15, 15}; }
};

// One monitor as a wallpaper covers it, in device pixels (HiDPI included).
struct ScreenArea {
    QString name; // the output's name (HDMI-1, eDP-1), as the desktops' settings name monitors
    QRect geometry; // in the desktop's coordinates
    QRect available; // what panels, docks and task bars leave free, relative to geometry's top left
    double pixelRatio = 1;
    bool primary = false;

    // A screen of that size with nothing taken from it (--screen, no display).
    static ScreenArea ofPixels(QSize size)
    {
        return {QString(), QRect({0, 0}, size), QRect({0, 0}, size), 1, true};
    }
};

class ScreenSource
{
public:
    virtual ~ScreenSource() = default;
    virtual ScreenMetrics metrics() const = 0;
    // Every monitor, the primary first.
    virtual std::vector<ScreenArea> areas() const = 0;
};

class FixedScreen final : public ScreenSource
{
public:
    explicit FixedScreen(ScreenMetrics metrics)
        : m_metrics(metrics)
    { }
    ScreenMetrics metrics() const override { return m_metrics; }
    std::vector<ScreenArea> areas() const override
    {
        return {ScreenArea::ofPixels(QSize(m_metrics.widthTwips / m_metrics.twipsPerPixelX,
            m_metrics.heightTwips / m_metrics.twipsPerPixelY))};
    }

private:
    ScreenMetrics m_metrics;
};

} // namespace solnea
