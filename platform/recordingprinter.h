#pragma once

#include "printersurface.h"

#include <QMap>
#include <QStringList>

#include <vector>

namespace solnea {

// A printer that writes down what is drawn, on an A4 sheet with quarter-inch margins. Its font
// measures every character at the font size (half of it for ASCII) and lines at 1.25 times the
// size. It can be told to fail an operation, so the skipping of failed steps can be checked.
class RecordingPrinterSurface final : public PrinterSurface
{
public:
    struct Text {
        QString text;
        double x, y;
        QColor colour;
        double fontSize;
        bool bold;
        QString font;
    };
    struct Ring {
        double x, y, radius;
        QColor colour;
        int drawWidth;
    };
    struct Picture {
        QSize size;
        double x, y, width, height;
    };

    // Fail the n-th call (1-based) of the named operation, or every call when n is 0.
    void failOn(const QString &operation, int n = 0);

    void setScaleMode(int mode) override;
    void setOrientation(int orientation) override;
    double sheetWidth() override;
    double sheetHeight() override;
    double innerWidth() override;
    double innerHeight() override;
    void setFontName(const QString &name) override;
    void setFontBold(bool bold) override;
    void setFontSize(double points) override;
    double textWidth(const QString &text) override;
    double textHeight(const QString &text) override;
    void setCurrentX(double x) override;
    void setCurrentY(double y) override;
    double currentX() override;
    double currentY() override;
    void setForeColor(const QColor &colour) override;
    void setDrawWidth(int devicePixels) override;
    void printLine(const QString &text) override;
    void drawCircle(double x, double y, double radius, const QColor &colour) override;
    void paintPicture(const QImage &picture, double x, double y, double width, double height) override;
    void endDocument() override;
    void newPage() override;
    // Paints into pageImages at one pixel per unit.
    void paintPage(const PagePainting &paint) override;
    void setPaper(const QPageSize &paper) override;

    QStringList operations; // every call, in order
    std::vector<Text> texts;
    std::vector<Ring> circles;
    std::vector<Picture> pictures;
    int orientation = Portrait;
    int scaleMode = Twips;
    int pagesEnded = 0;
    int newPages = 0;
    std::vector<QImage> pageImages; // one per paintPage call
    std::vector<int> pageOrientations; // the orientation of each painted page
    QString paper; // the name of the paper set, empty for the default

private:
    void call(const QString &operation);
    double perTwip() const { return scaleMode == Points ? 1.0 / 20 : 1.0; }

    QString m_failing;
    int m_failingAt = 0;
    QMap<QString, int> m_counts;
    QString m_font;
    bool m_bold = false;
    double m_size = 12;
    double m_x = 0;
    double m_y = 0;
    QColor m_colour = Qt::black;
    int m_drawWidth = 1;
};

} // namespace solnea
