#pragma once

namespace solnea {

// The whole screen in twips (1/1440 inch) and the twips in one pixel.
struct ScreenMetrics {
    int widthTwips = 0;
    int heightTwips = 0;
    int twipsPerPixelX = 15;
    int twipsPerPixelY = 15;

    static ScreenMetrics ofPixels(int width, int height) { return {width * 15, height * 15, 15, 15}; }
};

class ScreenSource
{
public:
    virtual ~ScreenSource() = default;
    virtual ScreenMetrics metrics() const = 0;
};

// The primary screen; device-independent pixels count as pixels, 15 twips each.
class PrimaryScreen final : public ScreenSource
{
public:
    ScreenMetrics metrics() const override;
};

class FixedScreen final : public ScreenSource
{
public:
    explicit FixedScreen(ScreenMetrics metrics)
        : m_metrics(metrics)
    { }
    ScreenMetrics metrics() const override { return m_metrics; }

private:
    ScreenMetrics m_metrics;
};

} // namespace solnea
