#include "ExportWindow.h"

#include "core/ListSearch.h"
#include "core/SpreadsheetModel.h"
#include "core/TextRules.h"
#include "ui/Behaviours.h"
#include "ui/Guida.h"
#include "ui/Look.h"
#include "ui/OpenURL.h"
#include "ui/PictureButton.h"
#include "ui/Seams.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>

#include <exception>
#include <memory>

namespace {

constexpr int kRowHeight = 21;
const QColor kFill(0xEE, 0xED, 0xED);
const QColor kSlateBlue(0x6A, 0x5A, 0xCD);

} // namespace

void SheetView::commitOpenEditor()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

ExportWindow::ExportWindow(QWidget* parent, const Spreadsheet::Sheet& sheet) : QDialog(parent), m_sheet(sheet)
{
}

ExportWindow::~ExportWindow() = default;

void ExportWindow::setUpExport(const Controls& controls, Data data)
{
    m_c = controls;
    m_d = std::move(data);

    Look::fixedWindow(this);
    Look::verticalGradient(this, kFill, kFill);
    Look::centreContainer(this, m_c.panContainer);
    Look::noDefaultButtons(this);
    Look::escapeDoesNothing(this);
    m_c.shpSfondo->setStyleSheet(Look::rectangleStyle(Qt::white));
    m_c.shpInfo->setStyleSheet(Look::rectangleStyle(kSlateBlue));

    m_model = new SpreadsheetModel(m_sheet, this);
    SheetView* grid = m_c.grdRecords;
    grid->horizontalHeader()->setFixedHeight(kRowHeight);
    grid->setModel(m_model);
    grid->setAlternatingRowColors(true);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    // Rows of one fixed height: the view then never measures a row, whatever the archive.
    grid->verticalHeader()->setMinimumSectionSize(kRowHeight);
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < m_sheet.columns.size(); ++c)
        grid->setColumnWidth(c, m_sheet.columns.at(c).gridWidth);

    for (PictureButton* b : {m_c.cmdEsporta, m_c.cmdGuida, m_c.cmdEsci})
        b->setAlignment(Qt::AlignCenter);
    connect(m_c.cmdEsporta, &PictureButton::clicked, this, &ExportWindow::cmdEsportaClick);
    connect(m_c.cmdGuida, &PictureButton::clicked, this, &ExportWindow::cmdGuidaClick);
    connect(m_c.cmdEsci, &PictureButton::clicked, this, &ExportWindow::cmdEsciClick);

    const QList<std::pair<QWidget*, QString>> hints = {
        {m_c.cmdEsporta, QStringLiteral("Esporta l'archivio in formato Microsoft Excel.")},
        {m_c.cmdGuida, QStringLiteral("Visualizza la pagina della guida sensibile al contesto.")},
        {m_c.cmdEsci, QStringLiteral("Esci da questo ambiente di lavoro.")},
    };
    // The grid is background as a whole: its cells, its header row and its scroll bars.
    const QList<QWidget*> background = {this,
                                        m_c.panContainer,
                                        m_c.shpSfondo,
                                        grid,
                                        grid->viewport(),
                                        grid->horizontalHeader()->viewport(),
                                        grid->horizontalScrollBar(),
                                        grid->verticalScrollBar(),
                                        m_c.shpInfo};
    const QList<QWidget*> keepers = {m_c.imgLogo, m_c.icoHand, m_c.panInfo};
    Behaviours::statusHints(m_c.panInfo, hints, background, keepers);
}

QString ExportWindow::helpText(const QString& firstParagraph)
{
    return TextRules::joinParagraphs({
        firstParagraph,
        QStringLiteral("Dopo aver aperto la finestra contenente la griglia dei dati, bisogna fare clic sull'icona di Excel. Questa operazione crea in tempo reale un file in formato .XLS contenente le schede in archivio, che potrà essere aperto immediatamente rispondendo affermativamente al messaggio di domanda che appare."),
        QStringLiteral("A questo punto è sufficiente salvare il file sul proprio disco fisso assegnandogli un nome qualsiasi."),
    });
}

QString ExportWindow::exportPath() const
{
    return Seams::programFolder() + m_sheet.exportFileName;
}

QString ExportWindow::archivePath() const
{
    return Seams::programFolder() + m_sheet.archiveFileName;
}

void ExportWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    Look::centreOnScreen(this);
    FormShow();
}

void ExportWindow::FormShow()
{
    // Loaded once per window: showing it again keeps what the user typed.
    if (m_loaded)
        return;
    m_loaded = true;
    try {
        m_model->load(archivePath());
    } catch (...) {
        // The rows read before the failure stay; an export now would miss the others, so
        // the user is told. The grid is loaded before the window first appears, so the box
        // waits for the window: it then stands over the rows it speaks of, not over the
        // archive window the user came from.
        QTimer::singleShot(0, this, [this] { Seams::prompter().plain(this, ListSearch::archiveAccessError()); });
    }
}

void ExportWindow::cmdEsportaClick()
{
    m_c.grdRecords->commitOpenEditor();
    if (!Seams::prompter().confirm(this, Spreadsheet::exportQuestion()))
        return;
    const QString path = exportPath();
    try {
        // Written beside the earlier file as it is made, and put in its place only once whole.
        Spreadsheet::save(m_model->grid(), path);
    } catch (const std::exception&) {
        Seams::prompter().plain(this, Spreadsheet::exportFailure());
        return;
    }
    if (Seams::prompter().confirm(this, Spreadsheet::exportDone()))
        TMisc::Open(QLatin1Char('"') + path + QLatin1Char('"'));
}

void ExportWindow::cmdGuidaClick()
{
    showHelp(this, m_d.helpTitle, m_d.helpText);
}

void ExportWindow::cmdEsciClick()
{
    close();
}
