// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/pagelayout.h"
#include "drawing/pagerenderer.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace solnea;

namespace {

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 160, 0);
const QColor kBlue(0, 0, 255);
const QColor kYellow(255, 255, 0);

// A picture of four quadrants: red, green over blue, yellow.
QImage quadrants(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    p.fillRect(0, 0, w, h, kRed);
    p.fillRect(w, 0, size.width() - w, h, kGreen);
    p.fillRect(0, h, w, size.height() - h, kBlue);
    p.fillRect(w, h, size.width() - w, size.height() - h, kYellow);
    return image;
}

QImage render(const PageLayout &layout, QSize canvas, const QRectF &target, const QColor &under = Qt::gray)
{
    QImage image(canvas, QImage::Format_RGB32);
    image.fill(under);
    QPainter painter(&image);
    renderPage(painter, layout, target);
    return image;
}

// The smallest rectangle holding every pixel that is not background.
QRect inkBounds(const QImage &image, const QColor &background)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != background)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

QString family()
{
    const QStringList families = QFontDatabase::families(QFontDatabase::Japanese);
    return families.isEmpty() ? QString() : families.front();
}

} // namespace

class PageRendererTest : public QObject
{
    Q_OBJECT

private slots:
    void photoPart_data();
    void photoPart();
    void sizeMapsOntoTarget();
    void textStaysInItsBox_data();
    void textStaysInItsBox();
    void paintingOrder();
    void pdfHoldsAPictureOnce();
};

void PageRendererTest::photoPart_data()
{
    QTest::addColumn<QRectF>("source");
    QTest::addColumn<QColor>("left");
    QTest::addColumn<QColor>("right");
    // A crop of a 200 x 100 picture into a 2:1 target: the halves stay halves, never stretched.
    QTest::newRow("top half") << QRectF(0, 0, 200, 50) << kRed << kGreen;
    QTest::newRow("bottom half") << QRectF(0, 50, 200, 50) << kBlue << kYellow;
    QTest::newRow("centre of the right half") << QRectF(150, 0, 50, 25) << kGreen << kGreen;
}

void PageRendererTest::photoPart()
{
    QFETCH(QRectF, source);
    QFETCH(QColor, left);
    QFETCH(QColor, right);
    PageLayout layout;
    layout.size = QSizeF(100, 60);
    layout.photos.push_back({quadrants(QSize(200, 100)), source, QRectF(10, 10, 80, 40), {}, false});
    const QImage image = render(layout, QSize(100, 60), QRectF(0, 0, 100, 60));
    QCOMPARE(image.pixelColor(11, 11), left);
    QCOMPARE(image.pixelColor(11, 48), left);
    QCOMPARE(image.pixelColor(88, 11), right);
    QCOMPARE(image.pixelColor(88, 48), right);
    QCOMPARE(image.pixelColor(9, 30), QColor(Qt::white)); // the paper round the photo
    QCOMPARE(image.pixelColor(50, 51), QColor(Qt::white));
}

void PageRendererTest::sizeMapsOntoTarget()
{
    // A layout of 50 x 25 onto 100 x 50 at (10, 20): twice the size, shifted; outside the target
    // nothing is painted, not even paper.
    PageLayout layout;
    layout.size = QSizeF(50, 25);
    layout.boxes.push_back({QRectF(5, 5, 20, 10), kBlue, {}, 0, 0, false});
    layout.photos.push_back(
        {quadrants(QSize(4, 4)), {}, QRectF(30, 0, 20, 25), QRectF(30, 0, 20, 10), false});
    const QImage image = render(layout, QSize(130, 80), QRectF(10, 20, 100, 50));
    QCOMPARE(inkBounds(image, Qt::gray), QRect(10, 20, 100, 50));
    QCOMPARE(inkBounds(image.copy(10, 20, 60, 50), Qt::white).translated(10, 20), QRect(20, 30, 40, 20));
    QCOMPARE(image.pixelColor(20, 30), kBlue);
    QCOMPARE(image.pixelColor(59, 49), kBlue);
    // The photo is clipped to its upper part (layout y 0..10, image rows 20..39): red and green only.
    QCOMPARE(image.pixelColor(71, 21), kRed);
    QCOMPARE(image.pixelColor(108, 38), kGreen);
    QCOMPARE(image.pixelColor(71, 41), QColor(Qt::white));
    QCOMPARE(image.pixelColor(108, 68), QColor(Qt::white));
}

void PageRendererTest::textStaysInItsBox_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("placement");
    QTest::addColumn<double>("scale");
    QTest::newRow("centred") << int(Qt::AlignCenter) << int(TextPlacement::InBox) << 1.0;
    QTest::newRow("left, top") << int(Qt::AlignLeft | Qt::AlignTop) << int(TextPlacement::InBox) << 1.0;
    QTest::newRow("right, bottom, scaled")
        << int(Qt::AlignRight | Qt::AlignBottom) << int(TextPlacement::InBox) << 2.5;
    QTest::newRow("one line") << int(Qt::AlignLeft) << int(TextPlacement::Line) << 1.0;
}

void PageRendererTest::textStaysInItsBox()
{
    QFETCH(int, alignment);
    QFETCH(int, placement);
    QFETCH(double, scale);
    TextRun text;
    text.box = QRectF(20, 10, 90, 40);
    text.text = QStringLiteral("日曜31");
    text.family = family();
    text.size = 24;
    text.bold = true;
    text.alignment = alignment;
    text.placement = TextPlacement(placement);
    PageLayout layout;
    layout.size = QSizeF(130, 60);
    layout.texts.push_back(text);
    const QSize canvas = (layout.size * scale).toSize();
    const QImage image = render(layout, canvas, QRectF(QPointF(0, 0), QSizeF(canvas)));
    const QRect ink = inkBounds(image, Qt::white);
    const QRectF box(text.box.topLeft() * scale, text.box.size() * scale);
    QVERIFY2(!ink.isEmpty(), "no text drawn");
    QVERIFY2(box.contains(QRectF(ink)),
        qPrintable(
            QStringLiteral("ink %1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
    // Set to its side of the box: the ink reaches closer to that edge than to the other.
    if (alignment & Qt::AlignLeft)
        QVERIFY(ink.left() - box.left() < box.right() - ink.right());
    if (alignment & Qt::AlignRight)
        QVERIFY(ink.left() - box.left() > box.right() - ink.right());
    if (alignment & Qt::AlignBottom)
        QVERIFY(ink.top() - box.top() > box.bottom() - ink.bottom());
}

void PageRendererTest::paintingOrder()
{
    // Each kind over the one before: photo, box, line, disc, text, whatever order they were added in.
    PageLayout layout;
    layout.size = QSizeF(100, 100);
    TextRun text;
    text.box = QRectF(40, 40, 20, 20);
    text.text = QStringLiteral("■");
    text.family = family();
    text.size = 20;
    text.colour = Qt::black;
    layout.texts.push_back(text);
    layout.rings.push_back({QPointF(50, 50), 20, 0, kYellow, true, false});
    layout.lines.push_back({QLineF(0, 50, 100, 50), kRed, 4, false});
    layout.boxes.push_back({QRectF(20, 20, 60, 60), kGreen, kRed, 2, 0, false});
    layout.photos.push_back({quadrants(QSize(2, 2)), {}, QRectF(0, 0, 100, 100), {}, false});
    const QImage image = render(layout, QSize(100, 100), QRectF(0, 0, 100, 100));
    QCOMPARE(image.pixelColor(5, 5), kRed); // the photo
    QCOMPARE(image.pixelColor(25, 25), kGreen); // the box over it, in its outline
    QCOMPARE(image.pixelColor(20, 40), kRed);
    QCOMPARE(image.pixelColor(5, 50), kRed); // the line over photo and box
    QCOMPARE(image.pixelColor(25, 50), kRed);
    QCOMPARE(image.pixelColor(36, 50), kYellow); // the disc over the line
    QCOMPARE(image.pixelColor(50, 34), kYellow);
    QCOMPARE(image.pixelColor(50, 50), QColor(Qt::black)); // the text over everything
}

void PageRendererTest::pdfHoldsAPictureOnce()
{
    // Two pages showing two parts of one picture: the PDF holds the picture once, and each page
    // still shows only its part.
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        QSKIP("pdftoppm (poppler-utils) is missing");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("two.pdf");
    const QImage picture = quadrants(QSize(200, 100));
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QSizeF(100, 50), QPageSize::Point));
        writer.setPageMargins(QMarginsF());
        writer.setResolution(72);
        QPainter painter(&writer);
        const QRectF sources[] = {QRectF(0, 0, 100, 50), QRectF(100, 50, 100, 50)};
        for (const QRectF &source : sources) {
            if (&source != sources)
                writer.newPage();
            PageLayout layout;
            layout.size = QSizeF(100, 50);
            layout.photos.push_back({picture, source, QRectF(0, 0, 100, 50), {}, false});
            renderPage(painter, layout, QRectF(0, 0, 100, 50));
        }
    }
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().count("/Subtype /Image"), 1);
    QCOMPARE(QProcess::execute("pdftoppm", {"-r", "72", "-png", pdf, dir.filePath("page")}), 0);
    const QImage first(dir.filePath("page-1.png"));
    const QImage second(dir.filePath("page-2.png"));
    QCOMPARE(first.size(), QSize(100, 50));
    // The picture may be stored as a JPEG and the edges blend with the next quadrant when it is
    // drawn: colours near enough, inside.
    const auto all = [](const QImage &image, const QColor &colour) {
        for (int y = 2; y < image.height() - 2; ++y)
            for (int x = 2; x < image.width() - 2; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                        + std::abs(c.blue() - colour.blue())
                    > 60)
                    return false;
            }
        return true;
    };
    QVERIFY(all(first, kRed));
    QVERIFY(all(second, kYellow));
}

QTEST_MAIN(PageRendererTest)
#include "tst_pagerenderer.moc"
