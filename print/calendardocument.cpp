// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/calendardocument.h"

#include "platform/atomicfile.h"
#include "platform/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <utility>

namespace solnea {

namespace {

// Turns a twelve-month plan and its picture paths into JSON and back, and looks up sheet and card
// sizes by name. read() refuses a file whose format mark, version, year or start month is wrong,
// but replaces other unusable settings with defaults, so one bad value does not cost the user the
// calendar. write() makes the same year and month check before it builds the JSON. The keys and
// value words are spelled out separately in both, so a change in one needs its match in the other.
constexpr int kVersion = 1;
constexpr qint64 kLargestDocument = 1 << 20; // a calendar is a few kilobytes
// The years whose dates the engine writes with four digits and whose sky it computes: a document's
// twelve months all lie within them.
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

// A whole number where the document has one; fallback where the key is missing; nullopt for text,
// a fraction or anything else.
std::optional<int> wholeNumber(const QJsonObject &root, QLatin1String key, int fallback)
{
    const QJsonValue value = root.value(key);
    if (value.isUndefined())
        return fallback;
    // The range test comes before the cast because converting a double too large for int is
    // undefined. 3.0 gives 3; 3.5, the text "3" and 1e10 give nullopt.
    const double n = value.toDouble(0.5);
    if (!value.isDouble() || n != std::trunc(n) || n < -1e9 || n > 1e9)
        return std::nullopt;
    return int(n);
}

// A point of two numbers, each kept to 0..1; nullopt where the key is missing or is no such pair.
std::optional<QPointF> pointOf(const QJsonObject &month, QLatin1String key)
{
    // toArray() gives an empty array for a missing key or another type, so the size test covers
    // those cases too.
    const QJsonArray pair = month.value(key).toArray();
    if (pair.size() != 2 || !pair.at(0).isDouble() || !pair.at(1).isDouble())
        return std::nullopt;
    // A point outside the picture is moved to its edge rather than dropped: [1.4, -0.2] becomes
    // (1, 0).
    return QPointF(std::clamp(pair.at(0).toDouble(), 0.0, 1.0), std::clamp(pair.at(1).toDouble(), 0.0, 1.0));
}

// Checks both ends of the plan, since twelve months usually run into the next year: from February
// 9999 the last one is January 10000, which is refused. Callers must have checked that startMonth
// is 1 to 12 first.
bool yearsFit(const TwelveMonthPlan &plan)
{
    const PlannedMonth last = plannedMonth(plan, 11);
    return plan.year >= kFirstYear && last.year <= kLastYear && planFits(plan);
}

struct NamedPaper {
    std::string_view name;
    QSizeF mm;
};
constexpr std::array<NamedPaper, 6> kPapers = {{{"A4", {210, 297}}, {"A3", {297, 420}}, {"B4", {257, 364}},
    {"B5", {182, 257}}, {"Letter", {215.9, 279.4}}, {"Tabloid", {279.4, 431.8}}}};

QString styleName(CalendarStyle style)
{
    const std::string_view name = calendarStyleName(style);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QString overviewName(OverviewPlace place)
{
    return place == OverviewPlace::First ? QStringLiteral("first")
        : place == OverviewPlace::None   ? QStringLiteral("none")
                                         : QStringLiteral("last");
}

} // namespace

// The match is exact, case included: "A4" is found, "a4" is not.
std::optional<QSizeF> paperSizeByName(std::string_view name)
{
    for (const NamedPaper &p : kPapers) {
        if (p.name == name)
            return p.mm;
    }
    return std::nullopt;
}

std::optional<QSizeF> deskCardByName(std::string_view name)
{
    // Lower-cased first, so "Hagaki" and "150X100MM" are accepted as well; the names in the table
    // below must therefore stay in lower case.
    const QString text = QString::fromUtf8(name.data(), qsizetype(name.size())).toLower();
    constexpr std::array<NamedPaper, 4> kCards
        = {{{"hagaki", {148, 100}}, {"cd", {126, 110}}, {"a5", {210, 148}}, {"b6", {182, 128}}}};
    for (const NamedPaper &p : kCards) {
        if (text == QLatin1String(p.name.data(), qsizetype(p.name.size())))
            return p.mm;
    }
    // Each side takes two or three digits and at most one decimal, and the unit may be left out:
    // "150x100" and "182.5x128mm" both match. Being static, the pattern is built only once.
    static const QRegularExpression custom(
        QStringLiteral(R"(^(\d{2,3}(?:\.\d)?)x(\d{2,3}(?:\.\d)?)(?:mm)?$)"));
    const QRegularExpressionMatch m = custom.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QSizeF mm(m.captured(1).toDouble(), m.captured(2).toDouble());
    // The pattern alone lets through sizes from 10 to 999.9, so the limits are tested here, both
    // ends included: 100x150 passes, 99x150 does not.
    const auto fits = [](double v) { return v >= kLeastDeskCardMm && v <= kLargestDeskCardMm; };
    if (!fits(mm.width()) || !fits(mm.height()))
        return std::nullopt;
    return mm;
}

QString paperName(QSizeF paperMm)
{
    for (const NamedPaper &p : kPapers) {
        // Half a millimetre of tolerance absorbs rounding: 216 x 279 is still Letter (215.9 x
        // 279.4). Width and height are compared in that order, so a sheet given sideways, such as
        // 297 x 210, has no name.
        if (std::abs(p.mm.width() - paperMm.width()) < 0.5
            && std::abs(p.mm.height() - paperMm.height()) < 0.5)
            return QString::fromUtf8(p.name.data(), static_cast<qsizetype>(p.name.size()));
    }
    return QString();
}

std::optional<CalendarDocument> CalendarDocument::read(const QString &path, QString *problem)
{
    // A FIFO or a device under the name must not hang the window or the print command.
    const SafeFile file = SafeFile::open(path, {.maxBytes = kLargestDocument});
    if (!file.isOpen()) {
        *problem = QStringLiteral("カレンダーのファイルを開けません（%1）: %2").arg(file.reason(), path);
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(file.device()->read(kLargestDocument + 1), &error);
    const QJsonObject root = json.object();
    // A parse error or a top level that is not an object leaves root empty, so the format test
    // fails for those as well.
    if (error.error != QJsonParseError::NoError
        || root.value(QLatin1String("format")).toString() != QLatin1String("solnea-calendar")) {
        *problem = QStringLiteral("ソルネアのカレンダーではありません: %1").arg(path);
        return std::nullopt;
    }
    // A missing version becomes 0, which the test below refuses along with text and fractions.
    const std::optional<int> version = wholeNumber(root, QLatin1String("version"), 0);
    if (!version || *version < 1) {
        *problem = QStringLiteral("カレンダーの版（version）が整数ではありません: %1").arg(path);
        return std::nullopt;
    }
    // A later version may hold settings this code would silently drop, so it is refused instead of
    // read in part.
    if (*version > kVersion) {
        *problem = QStringLiteral("新しい版のソルネアで作られたカレンダーです: %1").arg(path);
        return std::nullopt;
    }

    CalendarDocument doc;
    TwelveMonthPlan &plan = doc.plan;
    const std::optional<int> year = wholeNumber(root, QLatin1String("year"), 0);
    const std::optional<int> startMonth = wholeNumber(root, QLatin1String("startMonth"), 1);
    // A year that is missing or no whole number ends up as 0, below kFirstYear, and is refused
    // below. A missing start month means January, but one that is present and unusable becomes 0
    // and is refused.
    plan.year = year.value_or(0);
    plan.startMonth = startMonth.value_or(0);
    // The month range has to be tested first: yearsFit() works out the plan's last month from
    // startMonth.
    if (plan.startMonth < 1 || plan.startMonth > 12 || !yearsFit(plan)) {
        *problem = QStringLiteral("カレンダーの年か開始月が正しくありません（%1年から%2年まで）: %3")
                       .arg(kFirstYear)
                       .arg(kLastYear)
                       .arg(path);
        return std::nullopt;
    }
    // From here on nothing is refused: a missing or unknown value takes its default, here the Wall
    // style.
    const auto style = calendarStyleFromName(
        root.value(QLatin1String("style")).toString(QStringLiteral("wall")).toStdString());
    plan.look.style = style.value_or(CalendarStyle::Wall);
    plan.look.era = root.value(QLatin1String("era")).toBool(false);
    plan.look.koyomi = root.value(QLatin1String("koyomi")).toBool(false);
    plan.cover = root.value(QLatin1String("cover")).toBool(false);
    plan.coverTitle = root.value(QLatin1String("coverTitle")).toString();
    plan.paperMm
        = paperSizeByName(root.value(QLatin1String("paper")).toString(QStringLiteral("A4")).toStdString())
              .value_or(QSizeF(210, 297));
    plan.landscape = root.value(QLatin1String("orientation")).toString() == QLatin1String("landscape");
    // Limited to 0 to 20 mm: -3 becomes 0 and 50 becomes 20.
    plan.bleedMm = std::clamp(root.value(QLatin1String("bleed")).toDouble(0), 0.0, 20.0);
    plan.hanging = root.value(QLatin1String("hanging")).toBool(false);
    // Only the number 6 gives six rows; 4, 7 or the text "6" all give five.
    plan.weekRows = root.value(QLatin1String("weekRows")).toInt(5) == 6 ? 6 : 5;
    plan.weekStart = root.value(QLatin1String("weekStart")).toString() == QLatin1String("monday")
        ? WeekStart::Monday
        : WeekStart::Sunday;
    // Text that parseNoteGroups() cannot read leaves just the third group on.
    plan.notes = parseNoteGroups(root.value(QLatin1String("notes")).toString().toStdString())
                     .value_or(NoteGroups {false, false, true});
    const QString overview = root.value(QLatin1String("overview")).toString();
    plan.overview = overview == QLatin1String("first") ? OverviewPlace::First
        : overview == QLatin1String("none")            ? OverviewPlace::None
                                                       : OverviewPlace::Last;

    // Picture paths are resolved against the document's folder, not the working directory. For a
    // document in /a/cal, "p/1.jpg" becomes /a/cal/p/1.jpg, while an absolute path keeps its
    // place.
    const QDir folder = QFileInfo(path).absoluteDir();
    if (const QString cover = root.value(QLatin1String("coverPicture")).toString(); !cover.isEmpty())
        doc.coverPicture = QDir::cleanPath(folder.absoluteFilePath(cover));
    const QJsonArray months = root.value(QLatin1String("months")).toArray();
    // Entries past the twelfth are ignored, as the arrays hold twelve. With fewer entries, the
    // remaining months keep no picture, crop or focus.
    for (qsizetype i = 0; i < std::min<qsizetype>(12, months.size()); ++i) {
        const QJsonObject month = months.at(i).toObject();
        const QString picture = month.value(QLatin1String("picture")).toString();
        if (!picture.isEmpty())
            doc.pictures[static_cast<std::size_t>(i)] = QDir::cleanPath(folder.absoluteFilePath(picture));
        // The middle is what earlier versions wrote for a frame never dragged: it is left to the
        // faces and detail, as a month without a crop is.
        const std::optional<QPointF> crop = pointOf(month, QLatin1String("crop"));
        if (crop && *crop != QPointF(0.5, 0.5))
            plan.crops[static_cast<std::size_t>(i)] = crop;
        // Unlike the crop, a focus at the exact middle is kept.
        plan.focus[static_cast<std::size_t>(i)] = pointOf(month, QLatin1String("focus"));
    }
    return doc;
}

bool CalendarDocument::write(const QString &path, QString *problem) const
{
    // Never a file that read() would refuse.
    if (plan.startMonth < 1 || plan.startMonth > 12 || !yearsFit(plan)) {
        *problem = QStringLiteral("%1年%2月からのカレンダーは保存できません（%3年から%4年まで）: %5")
                       .arg(plan.year)
                       .arg(plan.startMonth)
                       .arg(kFirstYear)
                       .arg(kLastYear)
                       .arg(path);
        return false;
    }
    const QDir folder = QFileInfo(path).absoluteDir();
    QJsonObject root;
    root.insert(QLatin1String("format"), QStringLiteral("solnea-calendar"));
    root.insert(QLatin1String("version"), kVersion);
    root.insert(QLatin1String("year"), plan.year);
    root.insert(QLatin1String("startMonth"), plan.startMonth);
    root.insert(QLatin1String("style"), styleName(plan.look.style));
    root.insert(QLatin1String("era"), plan.look.era);
    root.insert(QLatin1String("koyomi"), plan.look.koyomi);
    root.insert(QLatin1String("cover"), plan.cover);
    // Left out when empty, since read() gives an empty title for a missing key.
    if (!plan.coverTitle.isEmpty())
        root.insert(QLatin1String("coverTitle"), plan.coverTitle);
    const QString paper = paperName(plan.paperMm);
    root.insert(QLatin1String("paper"), paper.isEmpty() ? QStringLiteral("A4") : paper);
    root.insert(QLatin1String("orientation"),
        plan.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    root.insert(QLatin1String("bleed"), plan.bleedMm);
    root.insert(QLatin1String("hanging"), plan.hanging);
    root.insert(QLatin1String("weekRows"), plan.weekRows);
    root.insert(QLatin1String("weekStart"),
        plan.weekStart == WeekStart::Monday ? QStringLiteral("monday") : QStringLiteral("sunday"));
    root.insert(QLatin1String("overview"), overviewName(plan.overview));
    // The group names form one comma-separated text, such as "zassetsu,events", which read()
    // passes to parseNoteGroups(). They must stay words that function knows.
    QStringList notes;
    if (plan.notes.zassetsu)
        notes << QStringLiteral("zassetsu");
    if (plan.notes.gyoji)
        notes << QStringLiteral("gyoji");
    if (plan.notes.events)
        notes << QStringLiteral("events");
    if (plan.notes.kichijitsu)
        notes << QStringLiteral("kichijitsu");
    root.insert(
        QLatin1String("notes"), notes.isEmpty() ? QStringLiteral("none") : notes.join(QLatin1Char(',')));
    // Inside the document's folder a path moves with it; elsewhere it stays absolute.
    const auto stored = [&folder](const QString &picture) {
        // With the document in /a/cal, /a/cal/p/1.jpg is stored as "p/1.jpg". For /a/pics/1.jpg
        // the relative form would be "../pics/1.jpg", so the path is stored as it was given.
        const QString relative = folder.relativeFilePath(picture);
        return relative.startsWith(QLatin1String("..")) ? picture : relative;
    };
    if (!coverPicture.isEmpty())
        root.insert(QLatin1String("coverPicture"), stored(coverPicture));
    QJsonArray months;
    // An entry is written for every month, even an empty object, because read() matches entries to
    // months by position; skipping one would shift the pictures after it.
    for (std::size_t i = 0; i < 12; ++i) {
        QJsonObject month;
        const QString &picture = pictures[i];
        if (!picture.isEmpty())
            month.insert(QLatin1String("picture"), stored(picture));
        if (const std::optional<QPointF> &crop = plan.crops[i])
            month.insert(QLatin1String("crop"), QJsonArray {crop->x(), crop->y()});
        if (const std::optional<QPointF> &focus = plan.focus[i])
            month.insert(QLatin1String("focus"), QJsonArray {focus->x(), focus->y()});
        months.append(month);
    }
    root.insert(QLatin1String("months"), months);

    AtomicFile file(path);
    if (!file.write(QJsonDocument(root).toJson())) {
        *problem = QStringLiteral("カレンダーを保存できません（%1）: %2").arg(file.reason(), path);
        return false;
    }
    return true;
}

} // namespace solnea
