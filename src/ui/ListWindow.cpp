#include "ListWindow.h"

#include "core/Formats.h"
#include "core/ListReport.h"
#include "ui/Behaviours.h"
#include "ui/Look.h"
#include "ui/ReportPrinting.h"
#include "ui/Seams.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr int kItemWidth = 1600;
constexpr int kPositionRole = Qt::UserRole; // the record position of an item's line

QFont listFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(12);
    return font;
}

const QColor kDarkCyan(0x00, 0x8B, 0x8B);
const QColor kCrimson(0xDC, 0x14, 0x3C);

// The labels carry their fonts in style sheets, which override a palette's text colour.
void setLabelColour(QWidget* label, const QColor& colour)
{
    label->setStyleSheet(label->styleSheet() + QStringLiteral(" color: %1;").arg(colour.name()));
}

} // namespace

ListWindow::ListWindow(QWidget* parent) : QDialog(parent), m_report(ListReport::makeTemplate())
{
    // FormCreate
    Formats::applyProcessSettings();
}

ListWindow::~ListWindow()
{
    // The focus leaves the window while all of its controls still exist: a criterion's
    // focus frame is hidden when its edit loses the focus, and the frames go first.
    if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f))
        f->clearFocus();
}

void ListWindow::setUpList(const Controls& controls, Data data)
{
    m_c = controls;
    m_d = std::move(data);

    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(862, 560);
    Look::verticalGradient(this, Qt::black, Qt::white);
    Look::noDefaultButtons(this);
    Look::escapeDoesNothing(this);

    QWidget* panel = m_c.panContainer;
    const QString panelStyle = QStringLiteral("#%1 { background-color: #ececec; border: 1px solid #a9a9a9; }");
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(panelStyle.arg(panel->objectName()));
    if (auto* f = panel->findChild<QWidget*>(QStringLiteral("shpLente")))
        f->setStyleSheet(Look::rectangleStyle(Qt::white, QColor(0xa9, 0xa9, 0xa9)));
    for (const char* name : {"shpSfondo", "shpLista"})
        if (auto* f = panel->findChild<QWidget*>(QLatin1String(name)))
            f->setStyleSheet(Look::gradientStyle(Qt::black, Qt::white));
    if (auto* l = panel->findChild<QLabel*>(QStringLiteral("lblRigo03")))
        setLabelColour(l, kCrimson);

    QListWidget* list = m_c.lstRecords;
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSortingEnabled(false); // the lines arrive in the list's own order
    list->setUniformItemSizes(true);
    list->setFont(listFont());
    list->viewport()->installEventFilter(this);

    connect(m_c.btnChiudi, &QPushButton::clicked, this, &ListWindow::btnChiudiClick);
    connect(m_c.btnTrova, &QPushButton::clicked, this, &ListWindow::btnTrovaClick);
    connect(m_c.btnStampa, &QPushButton::clicked, this, &ListWindow::btnStampaClick);
    Behaviours::returnOrder({{m_c.txtTrova, m_c.btnTrova}});

    if (m_c.lblTrovate)
        setLabelColour(m_c.lblTrovate, kDarkCyan);

    if (!hasCriteria())
        return;
    m_c.panAvvio->setAttribute(Qt::WA_StyledBackground);
    m_c.panAvvio->setStyleSheet(panelStyle.arg(m_c.panAvvio->objectName()));
    for (const char* name : {"shpSpiega", "shpCampi"})
        if (auto* f = m_c.panAvvio->findChild<QWidget*>(QLatin1String(name)))
            f->setStyleSheet(Look::rectangleStyle(Qt::white, QColor(0xa9, 0xa9, 0xa9)));
    if (auto* f = m_c.panAvvio->findChild<QWidget*>(QStringLiteral("shpSfondoCampi")))
        f->setStyleSheet(Look::gradientStyle(QColor(0xBE, 0xC4, 0xCA), Qt::white));
    setLabelColour(m_c.lblAttendere, kDarkCyan);
    m_c.panContainer->hide();
    m_c.panAvvio->show();

    connect(m_c.btnAnnulla, &QPushButton::clicked, this, &ListWindow::btnAnnullaClick);
    connect(m_c.btnCerca, &QPushButton::pressed, this, &ListWindow::btnCercaMouseDown);
    connect(m_c.btnCerca, &QPushButton::clicked, this, &ListWindow::btnCercaClick);

    // Yellow frame behind the focused criterion, its stroke fading to white.
    const QString frameStyle = QStringLiteral(
        "background-color: #ffff00; border: 2px solid;"
        " border-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffff00, stop:1 #ffffff);");
    QList<std::pair<QWidget*, QWidget*>> order;
    QWidget* previous = nullptr;
    for (qsizetype i = 0; i < m_c.criteria.size(); ++i) {
        const Controls::Criterion& c = m_c.criteria.at(i);
        c.focusFrame->setStyleSheet(frameStyle);
        Behaviours::focusFrame(c.edit, c.focusFrame);
        order.append(std::pair<QWidget*, QWidget*>(c.edit, m_c.criteria.at((i + 1) % m_c.criteria.size()).edit));
        if (previous)
            setTabOrder(previous, c.edit);
        previous = c.edit;
    }
    Behaviours::returnOrder(order);
}

QString ListWindow::archivePath() const
{
    return Seams::programFolder() + m_d.archive->fileName;
}

QStringList ListWindow::lines() const
{
    QStringList out;
    out.reserve(m_c.lstRecords->count());
    for (int i = 0; i < m_c.lstRecords->count(); ++i)
        out << m_c.lstRecords->item(i)->text();
    return out;
}

int ListWindow::selectedIndex() const
{
    const QList<QListWidgetItem*> selected = m_c.lstRecords->selectedItems();
    return selected.isEmpty() ? -1 : m_c.lstRecords->row(selected.first());
}

// Adds the lines as items in the list's order; the list was emptied before. Each item
// keeps the position of its record, so that a double-click loads that very record even
// when other records give the same line.
void ListWindow::addLines(const QStringList& lines, const QList<qint64>& positions)
{
    Q_ASSERT(lines.size() == positions.size());
    const QList<qsizetype> order = ListLine::order(lines);
    QListWidget* list = m_c.lstRecords;
    const QFont font = listFont();
    list->setUpdatesEnabled(false);
    for (qsizetype i : std::as_const(order)) {
        auto* item = new QListWidgetItem(lines.at(i));
        item->setFont(font);
        item->setForeground(Qt::black);
        item->setData(kPositionRole, positions.at(i));
        list->addItem(item);
    }
    list->setUpdatesEnabled(true);
}

// Item width and scroll bars, once a list is complete.
void ListWindow::finishList()
{
    QListWidget* list = m_c.lstRecords;
    const int height = QFontMetrics(listFont()).height() + 2;
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSizeHint(QSize(kItemWidth, height));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void ListWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    Look::centreOnScreen(this);
    FormShow();
}

void ListWindow::FormShow()
{
    m_d.lastFind->text.clear();
    m_c.txtTrova->clear();
    if (hasCriteria())
        m_c.criteria.first().edit->setFocus();
    else
        fillFlaggedList();
}

void ListWindow::fillFlaggedList()
{
    m_c.lstRecords->clear();
    QStringList found;
    QList<qint64> positions;
    try {
        ListSearch::flaggedLines(archivePath(), *m_d.archive, found, &positions);
    } catch (...) {
        // Silent: the lines read before the failure stay, and nothing else is done.
        addLines(found, positions);
        return;
    }
    addLines(found, positions);
    finishList();
    m_c.txtTrova->setFocus();
}

void ListWindow::closeEvent(QCloseEvent* event)
{
    FormClose();
    QDialog::closeEvent(event);
}

void ListWindow::FormClose()
{
    m_c.lstRecords->clear();
    if (hasCriteria())
        m_c.lblAttendere->hide();
}

bool ListWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_c.lstRecords->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        lstRecordsDblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ListWindow::btnChiudiClick()
{
    close();
}

void ListWindow::btnAnnullaClick()
{
    close();
}

void ListWindow::btnTrovaClick()
{
    QListWidget* list = m_c.lstRecords;
    const ListSearch::FindResult r =
        ListSearch::findInList(lines(), selectedIndex(), m_c.txtTrova->text(), m_d.lastFind->text);
    if (r.emptyList) {
        Seams::prompter().plain(this, ListSearch::emptyListNotice());
        return;
    }
    if (r.selected >= 0 && r.selected != selectedIndex()) {
        list->setCurrentRow(r.selected, QItemSelectionModel::ClearAndSelect);
        list->scrollToItem(list->item(r.selected));
    }
    m_d.lastFind->text = r.lastFindText;
}

void ListWindow::btnStampaClick()
{
    ListReport::fill(m_report, m_d.reportTitle, lines(), QDate::currentDate());
    ReportPrinting::print(this, m_report);
}

void ListWindow::lstRecordsDblClick()
{
    // Without a selected line nothing is loaded; the window closes all the same.
    const int row = selectedIndex();
    if (row >= 0) {
        const qint64 position = m_c.lstRecords->item(row)->data(kPositionRole).toLongLong();
        bool found = true;
        try {
            found = ListSearch::loadRecord(archivePath(), *m_d.archive, position, m_d.load);
        } catch (...) {
            // Silent: the card stays as it was.
        }
        // The archive has become shorter since the list was made: the chosen record is
        // gone, and loading another in its place would be worse than saying so.
        if (!found)
            Seams::prompter().plain(this, ListSearch::archiveAccessError());
    }
    close();
}

void ListWindow::btnCercaMouseDown()
{
    m_c.lblAttendere->show();
    m_c.lblAttendere->repaint();
}

void ListWindow::btnCercaClick()
{
    QList<ListSearch::Criterion> criteria;
    for (const Controls::Criterion& c : std::as_const(m_c.criteria))
        criteria.append({c.field, c.edit->text()});
    m_c.lblConta->setText(QString::number(ListSearch::takingPart(criteria)));

    QStringList found;
    QList<qint64> positions;
    try {
        found = ListSearch::criteriaSearch(archivePath(), *m_d.archive, criteria, &positions);
    } catch (...) {
        Seams::prompter().plain(this, ListSearch::archiveAccessError());
        return;
    }
    m_c.lstRecords->clear();
    addLines(found, positions);
    finishList();
    m_c.lblTrovate->setText(QStringLiteral("Il presente riepilogo contiene %1 schede.").arg(m_c.lstRecords->count()));
    m_c.panContainer->show();
    m_c.panAvvio->hide();
    m_c.txtTrova->clear();
    m_c.txtTrova->setFocus();
}
