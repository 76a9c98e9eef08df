// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/lookpanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace solnea {

// Builds the column of look choices and command buttons, and converts between the controls' states
// and a CalendarLook. look() reads the controls and adds the note groups held in m_notes;
// setLook() sets both. A choice by the user sends the complete look through lookChanged, while
// setLook() stays silent, so restoring a look is not taken for a choice.
LookPanel::LookPanel(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    legibleBox = new QCheckBox(QStringLiteral("見やすい表示(&L)"), this);
    legibleBox->setToolTip(QStringLiteral("写真に合わせた大きさで、どんな写真の上でも読みやすく描きます"));
    eraBox = new QCheckBox(QStringLiteral("和暦(&E)"), this);
    eraBox->setToolTip(QStringLiteral("見出しに和暦の年を添えます（2026年（令和8年）5月）"));
    koyomiBox = new QCheckBox(QStringLiteral("六曜・節気(&K)"), this);
    koyomiBox->setToolTip(QStringLiteral("１か月分表示の各日に六曜と二十四節気を添えます"));
    positionBox = new QComboBox(this);
    // The item data holds the position's value, so look() and setLook() depend on neither the
    // label nor the order of the entries.
    for (const PanelPosition p : allPanelPositions())
        positionBox->addItem(QStringLiteral("壁紙: ") + panelPositionLabel(p), int(p));
    positionBox->setToolTip(QStringLiteral("壁紙のカレンダーの位置。自動では写真の静かな所に置きます"));
    positionBox->setAccessibleName(QStringLiteral("壁紙のカレンダーの位置"));
    savePdfButton = new QPushButton(QStringLiteral("PDFに保存(&D)…"), this);
    // Stays off until MainWindow::takeChosenPicture() has a loaded picture and finds a save
    // dialog.
    savePdfButton->setEnabled(false);
    twelveMonthButton = new QPushButton(QStringLiteral("12か月(&T)…"), this);
    twelveMonthButton->setToolTip(QStringLiteral("月ごとに画像を選んで12ページのカレンダーを作ります"));
    eventsButton = new QPushButton(QStringLiteral("予定(&J)…"), this);
    eventsButton->setToolTip(QStringLiteral("誕生日や記念日などの予定と、カレンダーに載せる雑節・行事"));
    for (QWidget *w :
        std::initializer_list<QWidget *> {legibleBox, eraBox, koyomiBox, positionBox, savePdfButton})
        column->addWidget(w);
    // The spelled-out std::pair lets the type of the list be deduced; the entries in bare braces
    // then convert to it.
    for (const auto &[w, name] :
        {std::pair<QWidget *, const char *> {legibleBox, "legibleBox"}, {eraBox, "eraBox"},
            {koyomiBox, "koyomiBox"}, {positionBox, "positionBox"}, {savePdfButton, "savePdfButton"},
            {twelveMonthButton, "twelveMonthButton"}, {eventsButton, "eventsButton"}})
        w->setObjectName(QLatin1String(name));
    // 12か月… and 予定… share a row: the panel has room for one more row only.
    auto *row = new QHBoxLayout;
    row->setSpacing(1);
    row->addWidget(twelveMonthButton, 3);
    row->addWidget(eventsButton, 2);
    column->addLayout(row);
    column->addStretch();
    // clicked, like activated below, is not raised by setChecked() or setCurrentIndex(), so
    // changes made by code do not arrive here.
    for (QCheckBox *box : {legibleBox, eraBox, koyomiBox})
        connect(box, &QCheckBox::clicked, this, [this] { emit lookChanged(look()); });
    connect(positionBox, &QComboBox::activated, this, [this] { emit lookChanged(look()); });
}

CalendarLook LookPanel::look() const
{
    // The window always marks the real today; only scripts name another day.
    return {legibleBox->isChecked() ? CalendarStyle::Legible : CalendarStyle::Classic, eraBox->isChecked(),
        koyomiBox->isChecked(), m_notes, PanelPosition(positionBox->currentData().toInt()),
        QDate::currentDate()};
}

void LookPanel::setLook(const CalendarLook &look)
{
    // The blockers last to the end of the function and cover all four controls.
    const QSignalBlocker a(legibleBox), b(eraBox), c(koyomiBox), d(positionBox);
    legibleBox->setChecked(look.style == CalendarStyle::Legible);
    eraBox->setChecked(look.era);
    koyomiBox->setChecked(look.koyomi);
    m_notes = look.notes;
    // findData() gives -1 for a position that is not in the list; the first entry is then
    // selected.
    positionBox->setCurrentIndex(std::max(0, positionBox->findData(int(look.position))));
}

} // namespace solnea
