#include "japanesefont.h"

#include <QFontDatabase>
#include <QStringList>

namespace solnea {

namespace {

QString firstInstalled(const QStringList &preferred)
{
    const QStringList installed = QFontDatabase::families();
    for (const QString &family : preferred) {
        if (installed.contains(family, Qt::CaseInsensitive))
            return family;
    }
    // Any font that says it writes Japanese, else whatever fontconfig picks for sans-serif.
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    for (const QString &family : japanese) {
        if (family.contains(QLatin1String("Gothic"), Qt::CaseInsensitive)
            || family.contains(QLatin1String("Sans"), Qt::CaseInsensitive))
            return family;
    }
    return japanese.isEmpty() ? QStringLiteral("sans-serif") : japanese.first();
}

} // namespace

QString calendarFontFamily()
{
    static const QString family = firstInstalled({
        QStringLiteral("ＭＳ ゴシック"),
        QStringLiteral("MS Gothic"),
        QStringLiteral("IPAGothic"),
        QStringLiteral("IPAexGothic"),
        QStringLiteral("Noto Sans Mono CJK JP"),
        QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("TakaoGothic"),
        QStringLiteral("VL Gothic"),
    });
    return family;
}

QString interfaceFontFamily()
{
    static const QString family = firstInstalled({
        QStringLiteral("MS UI Gothic"),
        QStringLiteral("IPAPGothic"),
        QStringLiteral("IPAexGothic"),
        QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("TakaoPGothic"),
        QStringLiteral("VL PGothic"),
        QStringLiteral("IPAGothic"),
    });
    return family;
}

} // namespace solnea
