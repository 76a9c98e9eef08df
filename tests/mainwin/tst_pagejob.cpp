// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/calendarrequest.h"
#include "mainwin/chosenpicture.h"
#include "platform/picturedecoder.h"
#include "print/pagejob.h"
#include "print/printtarget.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace solnea;

// The window's page on paper: the request it prints and saves, made ready as the window does.
class TstPageJob : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QImage pageOf(const CalendarRequest &request, const QString &name)
    {
        const QString pdf = m_dir.filePath(name + QStringLiteral(".pdf"));
        PrintTarget target(pdf);
        if (!printPage(request, target).ok())
            return QImage();
        const QString png = m_dir.filePath(name);
        if (QProcess::execute(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-singlefile"),
                    QStringLiteral("-png"), pdf, png})
            != 0)
            return QImage();
        return QImage(png + QStringLiteral(".png"));
    }

private slots:
    // A calendar on the wall hangs all year: the day the window shows as today is not marked on
    // paper, in any look; the command line's --today still marks the day it names.
    void paperMarksNoToday_data()
    {
        QTest::addColumn<int>("style");
        QTest::newRow("legible") << int(CalendarStyle::Legible);
        QTest::newRow("wall") << int(CalendarStyle::Wall);
    }
    void paperMarksNoToday()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftoppm (poppler-utils) is missing");
        QFETCH(int, style);
        CalendarRequest request;
        request.picture = QImage(1200, 800, QImage::Format_RGB32);
        request.picture.fill(QColor(0x4a, 0x7a, 0x9c));
        request.kind = CalendarKind::Month;
        request.year = 2026;
        request.month = 5;
        request.look.style = CalendarStyle(style);
        const QImage plain = pageOf(request, QStringLiteral("plain-%1").arg(style));
        QVERIFY(!plain.isNull());
        request.look.today = QDate(2026, 5, 12); // as the window's look always has it
        const QImage named = pageOf(request, QStringLiteral("named-%1").arg(style));
        QVERIFY(named != plain);

        const QtPictureDecoder decoder;
        ChosenPicture(decoder).detailForPrint(request);
        QCOMPARE(pageOf(request, QStringLiteral("window-%1").arg(style)), plain);
    }
};

QTEST_MAIN(TstPageJob)
#include "tst_pagejob.moc"
