#include "ListWindow.h"
#include "ListWindowModel.h"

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
#include <QListView>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kItemWidth = 1600;

// Made once: a font made afresh is matched against the system's fonts again, and that
// costs more than painting a list with it.
const QFont& listFont()
{
    static const QFont font = [] {
        QFont f(QStringLiteral("Courier New"));
        f.setStyleHint(QFont::TypeWriter);
        f.setPixelSize(12);
        return f;
    }();
    return font;
}

const QColor kDarkCyan(0x00, 0x8B, 0x8B);
const QColor kCrimson(0xDC, 0x14, 0x3C);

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
        Look::setTextColour(l, kCrimson);

    QListView* list = m_c.lstRecords;
    m_model = new ListWindowModel(listFont(), this);
    list->setModel(m_model);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(true);
    // The rows are wider than the list so that a long line can be scrolled into view: a
    // line wider still is cut at its row's end, never shortened with an ellipsis.
    list->setTextElideMode(Qt::ElideNone);
    list->setFont(listFont());
    m_rowSize = QSize(kItemWidth, QFontMetrics(listFont()).height() + 2);
    list->viewport()->installEventFilter(this);

    connect(m_c.btnChiudi, &QPushButton::clicked, this, &ListWindow::btnChiudiClick);
    connect(m_c.btnTrova, &QPushButton::clicked, this, &ListWindow::btnTrovaClick);
    connect(m_c.btnStampa, &QPushButton::clicked, this, &ListWindow::btnStampaClick);
    Behaviours::returnOrder({{m_c.txtTrova, m_c.btnTrova}});

    if (m_c.lblTrovate)
        Look::setTextColour(m_c.lblTrovate, kDarkCyan);

    if (!hasCriteria())
        return;
    m_c.panAvvio->setAttribute(Qt::WA_StyledBackground);
    m_c.panAvvio->setStyleSheet(panelStyle.arg(m_c.panAvvio->objectName()));
    for (const char* name : {"shpSpiega", "shpCampi"})
        if (auto* f = m_c.panAvvio->findChild<QWidget*>(QLatin1String(name)))
            f->setStyleSheet(Look::rectangleStyle(Qt::white, QColor(0xa9, 0xa9, 0xa9)));
    if (auto* f = m_c.panAvvio->findChild<QWidget*>(QStringLiteral("shpSfondoCampi")))
        f->setStyleSheet(Look::gradientStyle(QColor(0xBE, 0xC4, 0xCA), Qt::white));
    Look::setTextColour(m_c.lblAttendere, kDarkCyan);
    m_c.panContainer->hide();
    m_c.panAvvio->show();

    connect(m_c.btnAnnulla, &QPushButton::clicked, this, &ListWindow::btnAnnullaClick);
    connect(m_c.btnCerca, &QPushButton::pressed, this, &ListWindow::btnCercaMouseDown);
    connect(m_c.btnCerca, &QPushButton::clicked, this, &ListWindow::btnCercaClick);

    QList<std::pair<QWidget*, QWidget*>> order;
    QWidget* previous = nullptr;
    for (qsizetype i = 0; i < m_c.criteria.size(); ++i) {
        const Controls::Criterion& c = m_c.criteria.at(i);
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
    return m_model->lines().texts();
}

int ListWindow::selectedIndex() const
{
    const QModelIndexList selected = m_c.lstRecords->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

// Shows the lines in the list's order, each keeping the position of its record, so that a
// double-click loads that very record even when other records give the same line. A
// complete list gets its rows' width and its scroll bars.
void ListWindow::showLines(ListSearch::Lines lines, bool complete)
{
    lines.sort(); // nothing left to do for lines that a pass gave in list order
    m_model->setLines(std::move(lines), complete ? m_rowSize : QSize());
    if (!complete)
        return;
    m_c.lstRecords->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_c.lstRecords->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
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
    m_model->clear();
    ListSearch::Lines found;
    try {
        ListSearch::flaggedLines(archivePath(), *m_d.archive, found, ListSearch::Order::List);
    } catch (...) {
        // The lines read before the failure stay; a print now would miss the others, so the
        // user is told. The list is filled as the window is shown, so the box waits for the
        // window: it then stands over the lines it speaks of.
        showLines(std::move(found), false);
        QTimer::singleShot(0, this, [this] { Seams::prompter().plain(this, ListSearch::archiveAccessError()); });
        return;
    }
    showLines(std::move(found), true);
    m_c.txtTrova->setFocus();
}

void ListWindow::closeEvent(QCloseEvent* event)
{
    FormClose();
    QDialog::closeEvent(event);
}

void ListWindow::FormClose()
{
    m_model->clear();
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
    QListView* list = m_c.lstRecords;
    const ListSearch::FindResult r =
        ListSearch::findInList(lines(), selectedIndex(), m_c.txtTrova->text(), m_d.lastFind->text);
    if (r.emptyList) {
        Seams::prompter().plain(this, ListSearch::emptyListNotice());
        return;
    }
    if (r.selected >= 0 && r.selected != selectedIndex()) {
        const QModelIndex line = m_model->index(r.selected);
        list->selectionModel()->setCurrentIndex(line, QItemSelectionModel::ClearAndSelect);
        list->scrollTo(line);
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
        const qint64 position = m_model->lines().position(row);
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

    ListSearch::Lines found;
    try {
        ListSearch::criteriaSearch(archivePath(), *m_d.archive, criteria, found, ListSearch::Order::List);
    } catch (...) {
        Seams::prompter().plain(this, ListSearch::archiveAccessError());
        return;
    }
    showLines(std::move(found), true);
    m_c.lblTrovate->setText(QStringLiteral("Il presente riepilogo contiene %1 schede.").arg(m_model->rowCount()));
    m_c.panContainer->show();
    m_c.panAvvio->hide();
    m_c.txtTrova->clear();
    m_c.txtTrova->setFocus();
}
