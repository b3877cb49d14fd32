#include "ExportWindow.h"
#include "ui_TfrmGuida.h"

#include "core/ListSearch.h"
#include "core/SpreadsheetModel.h"
#include "core/TextRules.h"
#include "shell/Guida.h"
#include "shell/OpenURL.h"
#include "ui/Behaviours.h"
#include "ui/Look.h"
#include "ui/PictureButton.h"
#include "ui/Seams.h"
#include "ui/TiledScrollBars.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <QTimer>

#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kRowHeight = 21;
const QColor kFill(0xEE, 0xED, 0xED);
const QColor kSlateBlue(0x6A, 0x5A, 0xCD);

} // namespace

QSize SheetHeader::sizeHint() const
{
    if (orientation() != Qt::Horizontal || minimumHeight() != maximumHeight())
        return QHeaderView::sizeHint();
    return {length(), maximumHeight()};
}

namespace {

qint64 g_laidOutCells = 0;
qint64 g_cellsDrawnAgain = 0;

// A cell's text laid out as the cell draws it: whole, or cut with an ellipsis when it is
// wider than the cell; or none, when the stock painting draws it.
struct KeptCell {
    QFont font;
    int width = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    Qt::Alignment alignment;
    Qt::TextElideMode elideMode = Qt::ElideRight;
    bool stock = false;
    QSize wholeSize; // of the whole text's bounds, which place the line from top to bottom
    std::unique_ptr<QTextLayout> drawn;
};

// More texts than a grid shows at once, many times over; emptied when full, as after
// scrolling through a long archive.
constexpr std::size_t kKeptCellTexts = 2048;

using KeptCells = std::unordered_map<QString, std::vector<std::unique_ptr<KeptCell>>>;

// By text, the cells of that text, of each width and font it has been drawn in. Kept while
// the program runs, so that a grid opened again finds its cells laid out, and let go when
// it ends: the layouts hold on to fonts, which must go before the application does.
KeptCells& keptCells()
{
    static KeptCells* const cells = [] {
        auto* made = new KeptCells;
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, [made] { made->clear(); });
        return made;
    }();
    return *cells;
}

const KeptCell& keptCell(const QStyleOptionViewItem& opt, int width)
{
    auto& cells = keptCells();
    auto found = cells.find(opt.text);
    if (found != cells.end())
        for (const std::unique_ptr<KeptCell>& cell : found->second)
            if (cell->width == width && cell->direction == opt.direction && cell->alignment == opt.displayAlignment
                && cell->elideMode == opt.textElideMode && cell->font == opt.font) {
                ++g_cellsDrawnAgain;
                return *cell;
            }
    if (cells.size() >= kKeptCellTexts) {
        cells.clear();
        found = cells.end();
    }
    if (found == cells.end())
        found = cells.emplace(opt.text, std::vector<std::unique_ptr<KeptCell>>()).first;
    ++g_laidOutCells;

    auto cell = std::make_unique<KeptCell>();
    cell->font = opt.font;
    cell->width = width;
    cell->direction = opt.direction;
    cell->alignment = opt.displayAlignment;
    cell->elideMode = opt.textElideMode;
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(opt.direction);
    textOption.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
    const auto layOut = [&](QTextLayout& layout) {
        layout.setTextOption(textOption);
        // Kept for the drawing, which would otherwise shape the text once more.
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
        const bool oneLine = !layout.createLine().isValid();
        layout.endLayout();
        return oneLine;
    };
    auto whole = std::make_unique<QTextLayout>(opt.text, opt.font);
    if (!layOut(*whole)) {
        cell->stock = true;
    } else {
        cell->wholeSize = whole->boundingRect().size().toSize();
        if (whole->lineAt(0).naturalTextWidth() > width) {
            // Font metrics read U+009C as a separator of text variants; the stock cell does not.
            if (opt.text.contains(QChar(0x9C))) {
                cell->stock = true;
            } else {
                cell->drawn = std::make_unique<QTextLayout>(
                    QFontMetrics(opt.font).elidedText(opt.text, opt.textElideMode, width), opt.font);
                layOut(*cell->drawn);
            }
        } else {
            cell->drawn = std::move(whole);
        }
    }
    found->second.push_back(std::move(cell));
    return *found->second.back();
}

} // namespace

void SheetDelegate::forgetLayouts()
{
    keptCells().clear();
}

qint64 SheetDelegate::laidOut()
{
    return g_laidOutCells;
}

qint64 SheetDelegate::drawnAgain()
{
    return g_cellsDrawnAgain;
}

void SheetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The style whose cells are painted as below; another style, or the style a style
    // sheet brings (which has no name), paints cells its own way.
    const bool commonCell = style->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0
        && !(opt.features & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration
                             | QStyleOptionViewItem::WrapText))
        && opt.decorationPosition == QStyleOptionViewItem::Left;
    if (!commonCell) {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        return;
    }

    // With neither picture nor check mark the text has the whole cell, less a margin at
    // each side, one line, cut with an ellipsis when it is too long.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
    const KeptCell* cell = nullptr;
    QPointF at;
    if (!opt.text.isEmpty()) {
        cell = &keptCell(opt, textRect.width());
        if (cell->stock) {
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
            return;
        }
        at = QPointF(textRect.x(),
                     QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment, cell->wholeSize, textRect).top());
    }

    painter->save();
    painter->setClipRect(opt.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    if (!opt.text.isEmpty()) {
        painter->setPen(Look::itemTextColour(opt));
        if (opt.state & QStyle::State_Editing) {
            painter->setPen(opt.palette.color(Look::itemColourGroup(opt), QPalette::Text));
            painter->drawRect(opt.rect.adjusted(0, 0, -1, -1));
        }
        cell->drawn->draw(painter, at);
    }
    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(opt);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        focus.backgroundColor =
            opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}

SheetView::SheetView(QWidget* parent) : QTableView(parent)
{
    // Set up as the view's own header would be.
    auto* header = new SheetHeader(Qt::Horizontal, this);
    header->setSectionsClickable(true);
    header->setHighlightSections(true);
    setHorizontalHeader(header);
    setItemDelegate(new SheetDelegate(this));
}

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
    // Fixed before the model comes, so that the header is never measured (SheetHeader).
    grid->horizontalHeader()->setFixedHeight(kRowHeight);
    grid->setModel(m_model);
    grid->setAlternatingRowColors(true);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed);
    grid->setWordWrap(false);
    TiledScrollBars::apply(grid->horizontalScrollBar());
    TiledScrollBars::apply(grid->verticalScrollBar());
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
    auto* guida = new TfrmGuida(this);
    guida->ui->lblTitolo->setText(m_d.helpTitle);
    guida->ui->txtGuida->setPlainText(m_d.helpText);
    guida->exec();
    delete guida;
}

void ExportWindow::cmdEsciClick()
{
    close();
}
