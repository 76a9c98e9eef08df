// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/subscriptionpanel.h"

#include "events/eventfilelocation.h"
#include "events/subscriptionchanges.h"
#include "events/subscriptionlist.h"
#include "mainwin/subscriptionupdates.h"
#include "platform/messagesink.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <sstream>

namespace solnea {

namespace {

// Shows the followed calendars in a table and turns clicks into changes of the stored list. The
// table is only a copy of that list: a change is written to the folder first, then reload() reads
// the list back and builds the rows anew. Fetching goes through refresh() to a
// SubscriptionUpdates, whose finished signal reloads once more and frees the buttons. m_ids holds
// the ids in row order, and m_filling keeps the rebuilding from being taken for the user's clicks.
enum Column { Shown, Name, Colour, LastGood, Problem, ColumnCount };

QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

const QString kTitle = QStringLiteral("予定");

} // namespace

SubscriptionPanel::SubscriptionPanel(const QString &eventsPath, MessageSink &messages, QWidget *parent)
    : QGroupBox(QStringLiteral("購読しているカレンダー"), parent)
    , m_folder(subscriptionFolder(eventsPath.toStdString()))
    , m_eventsPath(eventsPath.toStdString())
    , m_messages(messages)
    , m_askAddress([](QWidget *p) {
        return QInputDialog::getText(p, QStringLiteral("カレンダーを購読"),
            QStringLiteral("カレンダーのアドレス（https://、webcal:// …、iCalendar 形式の秘密のアドレス）:"));
    })
    , m_chooseColour([](QWidget *p, const QColor &now) {
        return QColorDialog::getColor(now, p, QStringLiteral("購読の予定の色"));
    })
    , m_askRemove([](QWidget *p, const QString &name) {
        return QMessageBox::question(p, kTitle,
                   QStringLiteral(
                       "「%"
                       "1」の購読をやめますか？\nアドレスも忘れるので、また購読するにはアドレスが要ります。")
                       .arg(name))
            == QMessageBox::Yes;
    })
{
    auto *column = new QVBoxLayout(this);
    table = new QTableWidget(0, ColumnCount, this);
    table->setHorizontalHeaderLabels({QStringLiteral("載せる"), QStringLiteral("名前"), QStringLiteral("色"),
        QStringLiteral("最後に取得"), QStringLiteral("最後の問題")});
    for (const int c : {Shown, Colour, LastGood})
        table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(Name, QHeaderView::Interactive);
    table->horizontalHeader()->setSectionResizeMode(Problem, QHeaderView::Stretch);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    column->addWidget(table, 1);

    auto *buttons = new QHBoxLayout;
    addButton = new QPushButton(QStringLiteral("購読(&S)…"), this);
    addButton->setToolTip(
        QStringLiteral("Google カレンダーや iCloud などの iCalendar 形式のアドレスを購読します"));
    refreshButton = new QPushButton(QStringLiteral("今すぐ更新(&R)"), this);
    colourButton = new QPushButton(QStringLiteral("色(&O)…"), this);
    removeButton = new QPushButton(QStringLiteral("購読をやめる(&U)"), this);
    for (QPushButton *b : {addButton, refreshButton, colourButton, removeButton})
        buttons->addWidget(b);
    buttons->addStretch();
    column->addLayout(buttons);

    connect(addButton, &QPushButton::clicked, this, &SubscriptionPanel::onAdd);
    connect(refreshButton, &QPushButton::clicked, this, &SubscriptionPanel::onRefresh);
    connect(colourButton, &QPushButton::clicked, this, &SubscriptionPanel::onColour);
    connect(removeButton, &QPushButton::clicked, this, &SubscriptionPanel::onRemove);
    // itemChanged also comes for the items reload() puts in. Without the m_filling test each of
    // them would reach onToggled(), which writes the list and calls reload() again in the middle
    // of the filling.
    connect(table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_filling && item->column() == Shown)
            onToggled(item->row());
    });
    connect(table, &QTableWidget::itemSelectionChanged, this, [this] {
        const bool chosen = !selectedName().isEmpty();
        colourButton->setEnabled(chosen);
        removeButton->setEnabled(chosen);
    });
    // These two come last because they use the table and the buttons. With no client yet, adding
    // and refreshing start out disabled.
    setHttp(nullptr);
    reload();
}

void SubscriptionPanel::setHttp(const HttpClientMaker *http, const CalDavServices *caldav)
{
    // caldav is kept as a pointer and read again in onRemove(), so it must stay alive until
    // another call here replaces it. The updates object gets copies of both instead.
    m_http = http;
    m_caldav = caldav;
    // The destructor cancels a fetch under way and waits for its thread. The finished() of that
    // fetch then never arrives to free the buttons, so they are set again at the end of this
    // method.
    delete m_updates;
    m_updates = nullptr;
    if (http) {
        m_updates = new SubscriptionUpdates(m_eventsPath, *http, caldav ? *caldav : CalDavServices {}, this);
        connect(m_updates, &SubscriptionUpdates::finished, this, [this] {
            // The updates object has cleared its running flag before it emits finished(), so
            // refreshing() is already false here and in the reload.
            reload();
            refreshButton->setEnabled(!m_ids.empty());
            addButton->setEnabled(true);
            emit refreshed();
        });
    }
    addButton->setEnabled(http);
    refreshButton->setEnabled(http && !m_ids.empty());
}

bool SubscriptionPanel::refreshing() const
{
    return m_updates && m_updates->running();
}

// Builds all rows anew from the stored list and keeps the selection by name. It may be called
// while a refresh is running.
void SubscriptionPanel::reload()
{
    SubscriptionList list(m_folder);
    std::string error;
    // A failed load is reported, and the table is still rebuilt from whatever items() gives then.
    if (!list.load(error))
        problem(error);
    // Read before the rows go, since the selection goes with them. If the name is no longer
    // listed, nothing is selected afterwards.
    const QString chosen = selectedName();
    m_filling = true;
    table->setRowCount(0);
    m_ids.clear();
    for (const Subscription &s : list.items()) {
        const int row = table->rowCount();
        table->insertRow(row);
        m_ids.push_back(s.id);
        auto *shown = new QTableWidgetItem;
        shown->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        shown->setCheckState(s.enabled ? Qt::Checked : Qt::Unchecked);
        table->setItem(row, Shown, shown);
        table->setItem(row, Name, new QTableWidgetItem(text(s.name)));
        // Its colour as a swatch, the address only in part: it is a secret.
        auto *colour = new QTableWidgetItem(QStringLiteral("■ ") + text(s.colour));
        colour->setForeground(QColor(text(s.colour)));
        colour->setToolTip(text(maskedAddress(s.address)));
        table->setItem(row, Colour, colour);
        table->setItem(row, LastGood, new QTableWidgetItem(text(localTimeText(s.lastGood))));
        table->setItem(row, Problem, new QTableWidgetItem(s.problem.empty() ? QString() : text(s.problem)));
        if (text(s.name) == chosen)
            table->selectRow(row);
    }
    m_filling = false;
    // Set here as well as in the selection handler: on the first fill nothing was selected before
    // or after, so no signal need come, and the new buttons would stay enabled.
    const bool some = !selectedName().isEmpty();
    colourButton->setEnabled(some);
    removeButton->setEnabled(some);
    // The refreshing() test matters when a box is toggled or a colour changed during a fetch: the
    // reload that follows must not enable the button early.
    refreshButton->setEnabled(m_http && !m_ids.empty() && !refreshing());
}

// Selection is by whole rows, so a selected row always brings its name cell along. The name is
// what the colour and remove actions pass on as the key; empty means no row is selected.
QString SubscriptionPanel::selectedName() const
{
    const QList<QTableWidgetItem *> items = table->selectedItems();
    for (QTableWidgetItem *item : items) {
        if (item->column() == Name)
            return item->text();
    }
    return {};
}

void SubscriptionPanel::problem(const std::string &error)
{
    m_messages.show(this, MessageIcon::Warning, text(error), kTitle);
}

// Adds a subscription and at once fetches that one alone. An empty address ends quietly; a refused
// one shows the reason and leaves the table as it was.
void SubscriptionPanel::onAdd()
{
    const QString address = m_askAddress(this).trimmed();
    if (address.isEmpty())
        return;
    std::string error;
    const std::optional<std::string> id
        = addSubscription(m_folder, address.toStdString(), std::nullopt, std::nullopt, error);
    if (!id)
        return problem(error);
    // The new row appears before its fetch starts, so it is in sight while the network is slow.
    reload();
    refresh({*id});
}

void SubscriptionPanel::onRefresh()
{
    refresh(m_ids);
}

// Starts a fetch of the given ids and returns without waiting. An empty list must stop here,
// because SubscriptionUpdates::start() takes it to mean the subscriptions that are due.
void SubscriptionPanel::refresh(std::vector<std::string> ids)
{
    if (!m_updates || ids.empty() || refreshing())
        return;
    // Both stay disabled until the finished handler in setHttp() enables them again.
    refreshButton->setEnabled(false);
    addButton->setEnabled(false);
    m_updates->start(std::move(ids));
}

void SubscriptionPanel::onColour()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    // The chooser opens on the present colour, taken from the swatch, where reload() put the
    // stored one.
    QColor now;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, Name)->text() == name)
            now = table->item(row, Colour)->foreground().color();
    }
    const QColor chosen = m_chooseColour(this, now);
    if (!chosen.isValid())
        return;
    std::string error;
    SubscriptionChange change;
    // Written as six hex digits without alpha: pure red becomes #ff0000.
    change.colour = chosen.name(QColor::HexRgb).toStdString();
    if (!changeSubscription(m_folder, name.toStdString(), change, error))
        problem(error);
    reload();
}

void SubscriptionPanel::onRemove()
{
    const QString name = selectedName();
    if (name.isEmpty() || !m_askRemove(this, name))
        return;
    std::string error;
    // Collects what the removal has to say even when it succeeds; it is shown below only if there
    // was no error.
    std::ostringstream said;
    if (!removeSubscriptionWithPassword(
            m_folder, name.toStdString(), m_caldav ? *m_caldav : CalDavServices {}, error, said))
        problem(error);
    else if (std::string line = said.str(); !line.empty()) {
        // A line for the command line: its prefix and end left to it.
        if (const std::string prefix = "solnea: 注意: "; line.rfind(prefix, 0) == 0)
            line.erase(0, prefix.size());
        // With the newlines gone too, "solnea: 注意: x\n" is shown as "x".
        while (!line.empty() && line.back() == '\n')
            line.pop_back();
        problem(line);
    }
    reload();
}

// The box already shows the new state when this runs, so that state is what gets written. If the
// write is refused, the reload puts the stored tick back.
void SubscriptionPanel::onToggled(int row)
{
    std::string error;
    SubscriptionChange change;
    change.enabled = table->item(row, Shown)->checkState() == Qt::Checked;
    if (!changeSubscription(m_folder, table->item(row, Name)->text().toStdString(), change, error))
        problem(error);
    reload();
}

} // namespace solnea
