// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pngencoder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRandomGenerator>

using namespace solnea;

namespace {

// Encodes images with encodePng and reads them back through Qt's PNG loader, so the bytes are
// judged by a decoder other than the encoder. Each Shape is one run of the round-trip test; a
// separate test covers a greyscale input and a null image.
struct Shape {
    int width, height;
};

void PrintTo(const Shape &s, std::ostream *os)
{
    *os << s.width << 'x' << s.height;
}

class PngEncoder : public testing::TestWithParam<Shape>
{
};

// Every pixel comes back as it was, whatever the number of bands the rows are split into.
TEST_P(PngEncoder, DecodesToTheSamePixels)
{
    const Shape s = GetParam();
    QImage image(s.width, s.height, QImage::Format_RGB32);
    // Seeded from the size, so a failing shape gets the same pixels again.
    QRandomGenerator random(s.width * 7 + s.height);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            image.setPixel(x, y, y % 3 == 0 ? qRgb(x % 256, y % 256, 128) : random.generate() | 0xff000000u);
    const QByteArray png = encodePng(image);
    QImage back;
    ASSERT_TRUE(back.loadFromData(png, "PNG"));
    ASSERT_EQ(back.size(), image.size());
    // QImage's comparison also looks at the format, and the loader may pick another one, hence the
    // conversion first.
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), image);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PngEncoder,
    testing::Values(
        Shape {1, 1}, Shape {3, 5}, Shape {641, 63}, Shape {640, 64}, Shape {97, 1301}, Shape {1920, 1080}));

TEST(PngEncoderInput, OtherFormatsAndNothing)
{
    QImage grey(10, 10, QImage::Format_Grayscale8);
    grey.fill(200);
    QImage back;
    ASSERT_TRUE(back.loadFromData(encodePng(grey), "PNG"));
    EXPECT_EQ(back.pixel(5, 5), qRgb(200, 200, 200));
    EXPECT_TRUE(encodePng(QImage()).isEmpty());
}

} // namespace
