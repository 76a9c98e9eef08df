// SPDX-License-Identifier: GPL-3.0-or-later
// Real photographs of people through every automatic crop: the wall page on A4 both ways and the
// wallpaper on the common screens, portrait too. Every face marked by hand must come out whole with
// its hair, or wholly outside when the frame cannot hold them all, and never under the panel.
#include "drawing/detailmap.h"
#include "drawing/fontmeasure.h"
#include "drawing/panelposition.h"
#include "drawing/wallpaperlayout.h"
#include "platform/facefinder.h"
#include "platform/facepart.h"
#include "platform/japanesefont.h"
#include "platform/picturedecoder.h"
#include "print/wallpage.h"
#include "wallpaper/wallpaperphoto.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>
#include <memory>

using namespace solnea;

namespace {

struct Marked {
    QString file;
    std::vector<QRectF> faces; // in fractions of the photo
};

std::vector<Marked> markedPhotos()
{
    std::vector<Marked> all;
    QFile list(QStringLiteral(SOLNEA_FACES_DIR "/faces.tsv"));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("faces.tsv missing");
    while (!list.atEnd()) {
        const QString line = QString::fromUtf8(list.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList parts = line.split(u'\t');
        const QString path = QStringLiteral(SOLNEA_FACES_DIR "/") + parts[0];
        const QSize size = QtPictureDecoder::shownSize(path);
        Marked m {path, {}};
        for (const QString &box : parts[1].split(u';')) {
            const QStringList n = box.split(u',');
            m.faces.emplace_back(n[0].toDouble() / size.width(), n[1].toDouble() / size.height(),
                n[2].toDouble() / size.width(), n[3].toDouble() / size.height());
        }
        all.push_back(m);
    }
    return all;
}

// What a crop must keep of a marked face (forehead to chin): the hair above it, about half a face,
// inside the photo. A frame too small for a whole head (hair, face and a chin's margin: 1.6 faces)
// keeps the face and some of the hair; one hardly taller than the face (1.4), the face alone.
QRectF headIn(const QRectF &face, const QRectF &crop)
{
    const double hair = crop.height() < 1.4 * face.height() ? 0
        : crop.height() < 1.6 * face.height()               ? 0.2
                                                            : 0.4;
    const QRectF head = face.adjusted(0, -hair * face.height(), 0, 0).intersected(QRectF(0, 0, 1, 1));
    return head.height() <= crop.height() + 1e-3 ? head : face;
}

// A crop (fractions of the photo) keeps every face whole or leaves it out whole, all of them
// when their heads fit together in it, and at least one.
QString cropProblem(const QRectF &crop, const std::vector<QRectF> &faces)
{
    QRectF together;
    int kept = 0;
    for (const QRectF &face : faces) {
        const QRectF head = headIn(face, crop);
        together = together.isNull() ? head : together.united(head);
        // As exact as a face is marked by hand: a few pixels, 2 % of its height.
        const double slack = 0.02 * face.height();
        if (crop.adjusted(-slack, -slack, slack, slack).contains(head))
            ++kept;
        else if (head.height() > crop.height()
            && std::abs(crop.center().y() - face.center().y()) < face.height() / 4)
            ++kept; // a face larger than the frame fills it
        else if (crop.intersects(head))
            return QStringLiteral("face %1..%2 (kept %3..%4) cut by the crop %5..%6 x %7..%8")
                .arg(face.top())
                .arg(face.bottom())
                .arg(head.top())
                .arg(head.bottom())
                .arg(crop.top())
                .arg(crop.bottom())
                .arg(crop.left())
                .arg(crop.right());
    }
    const bool allFit = together.width() <= crop.width() + 1e-3 && together.height() <= crop.height() + 1e-3;
    if (kept == 0 || (allFit && kept != int(faces.size())))
        return QStringLiteral("%1 of %2 faces kept").arg(kept).arg(faces.size());
    return {};
}

QRectF fractionsOf(const QRectF &source, QSize picture)
{
    return QRectF(source.x() / picture.width(), source.y() / picture.height(),
        source.width() / picture.width(), source.height() / picture.height());
}

// The panel (page units) in fractions of the photo shown through crop over page.
QRectF panelInPhoto(const QRectF &panel, QSizeF page, const QRectF &crop)
{
    const double sx = crop.width() / page.width();
    const double sy = crop.height() / page.height();
    return QRectF(
        crop.x() + panel.x() * sx, crop.y() + panel.y() * sy, panel.width() * sx, panel.height() * sy);
}

QString panelProblem(const QRectF &panel, const std::vector<QRectF> &faces)
{
    for (const QRectF &face : faces)
        if (panel.intersects(face))
            return QStringLiteral("panel %1,%2 %3x%4 over the face %5,%6 %7x%8")
                .arg(panel.x())
                .arg(panel.y())
                .arg(panel.width())
                .arg(panel.height())
                .arg(face.x())
                .arg(face.y())
                .arg(face.width())
                .arg(face.height());
    return {};
}

} // namespace

class FaceCropsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FacePart> m_part;
    std::unique_ptr<FaceFinder> m_faces;

private slots:
    void initTestCase()
    {
        void *library = ::dlopen(SOLNEA_FACE_PART, RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(library, ::dlerror());
        const auto entry = reinterpret_cast<FacePartEntry>(::dlsym(library, "solneaFacePart"));
        QVERIFY(entry);
        m_part.reset(entry(SOLNEA_OPENCV_DATA));
        QVERIFY(m_part);
        QVERIFY2(m_part->problem().empty(), m_part->problem().c_str());
        m_faces = std::make_unique<FaceFinder>(m_part.get());
    }

    // Most of the marked faces are found, and few faces where there are none.
    void detectorFindsTheMarkedFaces()
    {
        int marked = 0;
        int found = 0;
        int extra = 0;
        for (const Marked &m : markedPhotos()) {
            const QImage photo = QtPictureDecoder().full(m.file);
            const std::vector<QRectF> seen = m_faces->facesOf(photo);
            marked += int(m.faces.size());
            for (const QRectF &face : m.faces) {
                const bool hit = std::any_of(seen.begin(), seen.end(), [&face](const QRectF &s) {
                    return s.contains(face.center()) && face.contains(s.center());
                });
                found += hit ? 1 : 0;
            }
            for (const QRectF &s : seen) {
                extra += std::none_of(m.faces.begin(), m.faces.end(),
                             [&s](const QRectF &face) { return face.intersects(s); })
                    ? 1
                    : 0;
            }
        }
        qInfo("recall %d/%d, false faces %d", found, marked, extra);
        QCOMPARE(found, marked);
        QCOMPARE(extra, 0);
    }

    void everyFaceKept_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("target");
        QTest::addColumn<bool>("page"); // the wall page's frame, else a wallpaper of target pixels
        // A company's band at the foot takes its room from the photo: the frame is lower there.
        const std::vector<std::pair<const char *, QSize>> shapes {{"A4 portrait page", {210, 297}},
            {"A4 landscape page", {297, 210}}, {"A4 landscape imprinted page", {297, 210}},
            {"A4 landscape year page", {297, 210}}, {"1920x1080", {1920, 1080}}, {"1366x768", {1366, 768}},
            {"2560x1440", {2560, 1440}}, {"1080x1920", {1080, 1920}}};
        for (const Marked &m : markedPhotos()) {
            for (const auto &[name, size] : shapes) {
                QTest::addRow("%s %s", qPrintable(m.file.section(u'/', -1)), name)
                    << m.file << size << QByteArray(name).endsWith("page");
            }
        }
    }

    void everyFaceKept()
    {
        QFETCH(QString, file);
        QFETCH(QSize, target);
        QFETCH(bool, page);
        std::vector<QRectF> faces;
        for (const Marked &m : markedPhotos())
            if (m.file == file)
                faces = m.faces;
        const QImage photo = QtPictureDecoder().full(file);
        QVERIFY(!photo.isNull());

        CalendarLook look;
        look.style = CalendarStyle::Wall;
        if (QByteArray(QTest::currentDataTag()).contains("imprinted"))
            look.imprint.lines = QStringList {QStringLiteral("株式会社 山田商店"),
                QStringLiteral("東京都千代田区丸の内1-1-1"), QStringLiteral("TEL 03-1234-5678")};
        if (page) {
            const bool year = QByteArray(QTest::currentDataTag()).contains("year");
            const PageLayout laid = layoutWallPage(year ? CalendarKind::Year : CalendarKind::Month,
                QSizeF(target), look, 2027, 5, photo, m_faces.get());
            QCOMPARE(laid.photos.size(), std::size_t(1));
            const QRectF crop = fractionsOf(laid.photos.front().source, photo.size());
            const QString problem = cropProblem(crop, faces);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            return;
        }

        // The window's wallpaper: the photo cut and the panel placed in one layout.
        WallpaperPage screen;
        screen.screen = target;
        screen.year = 2027;
        screen.month = 5;
        screen.family = calendarFontFamily();
        const FontMeasure measure = textRunMeasure(screen.family);
        const auto laid = layoutWallpaper(screen, photo, DetailMap::of(photo, m_faces.get()), measure);
        QVERIFY(laid);
        const QRectF crop = fractionsOf(laid->page.photos.front().source, photo.size());
        QString problem = cropProblem(crop, faces);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // A close portrait across a small wide screen: the face fills 84 % of its height and 44 % of
        // its width in the middle, and the month's panel at its smallest legible size is wider than
        // either side; it takes the left, over the ear.
        QEXPECT_FAIL("biden2.jpg 1366x768", "no legible month panel fits beside this face", Abort);
        problem = panelProblem(panelInPhoto(laid->panel, QSizeF(target), crop), faces);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        // solnea wallpaper and the daily redraw: the photo cut for the screen first, its panel
        // then placed by the faces of that cut.
        const QtPictureDecoder decoder;
        const QImage cut = WallpaperPhoto(decoder, QString(), m_faces.get()).forScreen(file, target);
        QCOMPARE(cut.size(), target);
        const auto redrawn = layoutWallpaper(screen, cut, DetailMap::of(cut, m_faces.get()), measure);
        QVERIFY(redrawn);
        problem = panelProblem(panelInPhoto(redrawn->panel, QSizeF(target), crop), faces);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // The screen's cut kept in the cache is made again when the detector comes or goes: a cut made
    // without faces never stands for one made with them.
    void cachedCutFollowsTheDetector()
    {
        const QString file = QStringLiteral(SOLNEA_FACES_DIR "/astronaut.jpg");
        QTemporaryDir cache;
        const QtPictureDecoder decoder;
        const FaceFinder none(nullptr);
        const QSize screen(1920, 1080);
        const QImage plain = WallpaperPhoto(decoder, cache.path(), &none).forScreen(file, screen);
        const QImage kept = WallpaperPhoto(decoder, cache.path(), m_faces.get()).forScreen(file, screen);
        const QImage fresh = WallpaperPhoto(decoder, QString(), m_faces.get()).forScreen(file, screen);
        QVERIFY(!plain.isNull());
        QVERIFY(plain != kept); // the detail alone cuts her hair; the faces keep it
        QCOMPARE(kept, fresh);
        QCOMPARE(WallpaperPhoto(decoder, cache.path(), &none).forScreen(file, screen), plain);
    }

    // The twelve months' PDF, as the command line and the window print it, cuts each month's
    // photo as the one-page month does: its faces found on the job's own small decodes.
    void twelveMonthsPrintTheSameCut()
    {
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty())
            QSKIP("pdftoppm (poppler-utils) is not installed");
        const QString file = QStringLiteral(SOLNEA_FACES_DIR "/biden.jpg");
        QTemporaryDir dir;
        const auto solnea = [&](const QStringList &words, bool faces) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            if (!faces)
                env.insert(QStringLiteral("SOLNEA_FACES"), QStringLiteral("off"));
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(SOLNEA_EXECUTABLE), words);
            return p.waitForFinished(60000) && p.exitCode() == 0;
        };
        const auto firstPage = [&](const QString &pdf) {
            QProcess p;
            p.start(pdftoppm, {"-png", "-r", "40", "-f", "1", "-l", "1", "-singlefile", pdf, pdf});
            p.waitForFinished(60000);
            return QImage(pdf + ".png").convertToFormat(QImage::Format_RGB32);
        };
        // The photo's part of two pages: the mean difference of its pixels, 0..255.
        const auto apart = [](const QImage &a, const QImage &b) {
            const int rows = int(std::min(a.height(), b.height()) * 0.45);
            const int columns = std::min(a.width(), b.width());
            double sum = 0;
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < columns; ++x)
                    sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
            return sum / (rows * columns);
        };
        const QString with = dir.filePath("faces.pdf");
        const QString without = dir.filePath("plain.pdf");
        const QStringList twelve {"print", "--layout", "twelve", "--year", "2027", file, "--pdf"};
        QVERIFY(solnea(twelve + QStringList {with}, true));
        QVERIFY(solnea(twelve + QStringList {without}, false));
        const QImage kept = firstPage(with);
        const QImage plain = firstPage(without);
        QVERIFY(!kept.isNull() && !plain.isNull());
        const QString png = dir.filePath("page.png");
        QVERIFY(
            solnea({"render", "--layout", "month", "--year", "2027", "--month", "1", "--style", "wall",
                       "--screen", QStringLiteral("%1x%2").arg(kept.width()).arg(kept.height()), file, png},
                true));
        const QImage page = QImage(png).convertToFormat(QImage::Format_RGB32);
        const double same = apart(kept, page);
        const double other = apart(plain, page);
        QVERIFY2(
            same < 6 && other > 2 * same, qPrintable(QStringLiteral("%1 against %2").arg(same).arg(other)));
    }

    // --focus wins over the faces: the frame sits around the point asked for, as far as it can.
    void focusOverridesFaces()
    {
        const QString file = QStringLiteral(SOLNEA_FACES_DIR "/biden.jpg");
        const QImage photo = QtPictureDecoder().full(file);
        CalendarLook look;
        look.style = CalendarStyle::Wall;
        look.focus = QPointF(0.5, 0.8); // the watch and the folded arms, well below the face
        const PageLayout laid
            = layoutWallPage(CalendarKind::Month, QSizeF(210, 297), look, 2027, 5, photo, m_faces.get());
        const QRectF crop = fractionsOf(laid.photos.front().source, photo.size());
        QVERIFY2(std::abs(crop.center().y() - 0.8) < 0.01 || crop.bottom() > 0.999,
            qPrintable(QStringLiteral("crop %1..%2").arg(crop.top()).arg(crop.bottom())));
        QVERIFY(crop.top() > 0.3); // the face, at the top, is left out for the point asked for
    }
};

QTEST_MAIN(FaceCropsTest)
#include "tst_facecrops.moc"
