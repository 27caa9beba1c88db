/*
 * Shows a store's rows as a table with a footer of counts and sums, and keeps the view's current
 * row and the store's current record equal. SetDataSource() builds the model, connects the
 * source's signals and clears styles and summaries, so owners set these after it. FollowStore()
 * carries moves from store to view, currentChanged() from view to store, and FMovingStore stops
 * either from answering the other. updateGeometries() makes room for the footer through the
 * viewport's bottom margin.
 */
#include "FbGridView.h"

#include "EventGuard.h"
#include "FbBandedHeader.h"
#include "FbDataSource.h"
#include "FbFieldText.h"

#include <QEvent>
#include <QPainter>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

// The strip under the rows: each summary's text under its column, aligned like the column.
class FbGridView::Footer final : public QWidget {
public:
    explicit Footer(FbGridView &view) : QWidget(&view), m_view(view) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().button());
        painter.setPen(palette().mid().color());
        painter.drawLine(0, 0, width(), 0);
        painter.setPen(palette().buttonText().color());
        const QHeaderView *header = m_view.horizontalHeader();
        // The footer begins under the row header, while section positions count from the header's
        // own viewport, so the row header's width is added.
        const int offset = m_view.verticalHeader()->isVisible() ? m_view.verticalHeader()->width() : 0;
        for (const FbFooterSummary &summary : std::as_const(m_view.FSummaries)) {
            if (header->isSectionHidden(summary.Column))
                continue;
            const QRect cell(offset + header->sectionViewportPosition(summary.Column) + 3, 1,
                             header->sectionSize(summary.Column) - 6, height() - 2);
            const QVariant align = m_view.FModel && m_view.FModel->rowCount() > 0
                ? m_view.FModel->data(m_view.FModel->index(0, summary.Column), Qt::TextAlignmentRole)
                : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
            painter.drawText(cell, align.toInt(), m_view.FooterText(summary.Column));
        }
    }

private:
    FbGridView &m_view;
};

// Applies the column's or the handler's style to a cell before it is drawn.
class FbGridView::StyleDelegate final : public QStyledItemDelegate {
public:
    explicit StyleDelegate(FbGridView &view) : QStyledItemDelegate(&view), m_view(view) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The handler's style wins as a whole: where it returns one, the column's style is not
        // merged in.
        const FbCellStyle *style = m_view.OnGetContentStyle ? m_view.OnGetContentStyle(index.row(), index.column()) : nullptr;
        if (!style)
            style = m_view.ColumnStyle(index.column());
        if (!style)
            return;
        if (style->Color.isValid())
            option->backgroundBrush = style->Color;
        // HighlightedText as well, so that a selected row keeps the style's text colour.
        if (style->TextColor.isValid()) {
            option->palette.setColor(QPalette::Text, style->TextColor);
            option->palette.setColor(QPalette::HighlightedText, style->TextColor);
        }
        if (style->HasFont)
            option->font = style->Font;
    }

private:
    FbGridView &m_view;
};

// FFooter has to exist before the body runs: layout calls made from there can already reach
// updateGeometries(), which places it.
FbGridView::FbGridView(QWidget *parent)
    : QTableView(parent), FHeader(new FbBandedHeader(this)), FFooter(new Footer(*this))
{
    setHorizontalHeader(FHeader);
    setItemDelegate(new StyleDelegate(*this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FitRowsToFont();
    FFooter->hide();
    connect(FHeader, &QHeaderView::sectionResized, FFooter, qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, FFooter, qOverload<>(&QWidget::update));
    ApplyEditTriggers();
}

FbGridView::~FbGridView() = default;

void FbGridView::SetDataSource(FbDataSource *Source, const QList<FbColumnDesc> &Columns)
{
    // FDataSource is a QPointer and already null when destroyed is emitted, so the call made from
    // that signal skips this step.
    if (FDataSource)
        disconnect(FDataSource, nullptr, this, nullptr);
    FDataSource = Source;
    FbTableModel *old = FModel;
    FModel = nullptr;
    if (Source && Source->DataSet()) {
        FModel = new FbTableModel(*Source->DataSet(), Columns, this);
        // A store that goes empties the model without a word from the source.
        connect(FModel, &QAbstractItemModel::modelReset, FFooter, qOverload<>(&QWidget::update));
        connect(Source, &FbDataSource::currentChanged, this, [this] { FollowStore(); });
        connect(Source, &FbDataSource::dataChanged, this, [this] {
            FFooter->update();
            FollowStore();
        });
        connect(Source, &FbDataSource::rowsChanged, FFooter, qOverload<>(&QWidget::update));
        connect(Source, &FbDataSource::recordChanged, FFooter, qOverload<>(&QWidget::update));
        connect(Source, &QObject::destroyed, this, [this] { SetDataSource(nullptr); });
    }
    // The view leaves the old model before detach() resets it, so it does not follow that last
    // reset.
    setModel(FModel);
    // This may run inside one of the store's notifications, which still holds the old model's
    // listener: the model goes once the notification is over.
    if (old) {
        old->detach();
        old->deleteLater();
    }
    // Both are keyed by column number and mean nothing under a new column list; they must be
    // cleared before columnsCreated, whose receivers may add new ones.
    FColumnStyles.clear();
    FSummaries.clear();
    FollowStore();
    emit columnsCreated();
}

void FbGridView::CreateAllColumns()
{
    if (!FModel)
        return;
    // An empty list makes the model bind one column per store field. Hiding is kept by the view's
    // header and not by the descriptions, so each column is shown again explicitly.
    FModel->setColumns({});
    for (int c = 0; c < FModel->columnCount(); ++c)
        setColumnHidden(c, false);
    FColumnStyles.clear();
    FSummaries.clear();
    FollowStore();
    emit columnsCreated();
}

int FbGridView::FindColumn(const QString &FieldName) const
{
    if (!FModel)
        return -1;
    for (int c = 0; c < FModel->columnCount(); ++c) {
        // The index test comes first because it also covers a store that went: columns are then
        // bound to -1, and store() is not followed while null.
        if (FModel->fieldIndex(c) >= 0 && FModel->store()->fieldName(FModel->fieldIndex(c)) == FieldName)
            return c;
    }
    return -1;
}

// Moves the view to the store's current row and keeps the user's column. A row outside the model,
// such as -1 without a store, clears the selection and the current index. FMovingStore is set
// because setCurrentIndex() leads to currentChanged(), which would send the move back to the
// store.
void FbGridView::FollowStore()
{
    if (!FModel || FMovingStore)
        return;
    const int row = FModel->store() ? FModel->store()->currentRow() : -1;
    const QScopedValueRollback<bool> moving(FMovingStore, true);
    if (row < 0 || row >= FModel->rowCount()) {
        selectionModel()->clear();
        return;
    }
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(FModel->index(row, qMax(0, column)));
}

void FbGridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (FMovingStore || !FModel || !current.isValid() || current.row() == previous.row())
        return;
    FbRowBuffer *store = FModel->store();
    if (!store || store->currentRow() == current.row())
        return;
    const QScopedValueRollback<bool> moving(FMovingStore, true);
    // Record numbers start at 1 and rows at 0, so row 4 is record 5. While the flag is set,
    // notifications caused by this move leave FollowStore() without effect.
    runGuarded([&] { store->setRecNo(current.row() + 1); });
}

void FbGridView::SetFooterVisible(bool Visible)
{
    if (FFooterVisible == Visible)
        return;
    FFooterVisible = Visible;
    updateGeometries();
}

void FbGridView::AddFooterSummary(const FbFooterSummary &Summary)
{
    FSummaries.append(Summary);
    FFooter->update();
}

void FbGridView::ClearFooterSummaries()
{
    FSummaries.clear();
    FFooter->update();
}

// Uses the first summary found for Column. Count needs no field; Sum reads each row in the model,
// and paintEvent() comes here through FooterText(), so every repaint adds the rows up afresh.
QVariant FbGridView::FooterValue(int Column) const
{
    if (!FModel)
        return QVariant();
    for (const FbFooterSummary &summary : FSummaries) {
        if (summary.Column != Column)
            continue;
        if (summary.Kind == FbSummaryKind::Count)
            return FModel->rowCount();
        // A closed store, or one that went, leaves the model fewer columns than summaries.
        const int field = Column < FModel->columnCount() ? FModel->fieldIndex(Column) : -1;
        if (field < 0)
            return QVariant();
        const FbRowBuffer &store = *FModel->store();
        double sum = 0;
        bool any = false;
        for (int row = 0; row < FModel->rowCount(); ++row) {
            const FbField value = store.rowField(row, field);
            if (value.isNull())
                continue;
            sum += value.asDouble();
            any = true;
        }
        // No rows, or only NULLs, give no value rather than 0: 10, NULL and 2.5 make 12.5, but a
        // column of NULLs leaves its footer cell empty.
        return any ? QVariant(sum) : QVariant();
    }
    return QVariant();
}

QString FbGridView::FooterText(int Column) const
{
    const QVariant value = FooterValue(Column);
    if (!value.isValid())
        return QString();
    // FooterValue() does not tell which summary it used; the first match here is the same one and
    // supplies kind and format.
    for (const FbFooterSummary &summary : FSummaries) {
        if (summary.Column != Column)
            continue;
        if (summary.Kind == FbSummaryKind::Count)
            return QString::number(value.toInt());
        return FbFieldText::numberText(value.toDouble(), summary.Format);
    }
    return QString();
}

void FbGridView::SetDataOptions(const FbGridDataOptions &Options)
{
    FDataOptions = Options;
    ApplyEditTriggers();
}

void FbGridView::ApplyEditTriggers()
{
    setEditTriggers(FDataOptions.Editing ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                               QAbstractItemView::AnyKeyPressed
                                         : QAbstractItemView::NoEditTriggers);
}

// Column must not be negative. Gaps are filled with nullptr, so styling column 3 first makes a
// list of four. Only the pointer is kept: the style must live as long as it is set here.
void FbGridView::SetColumnStyle(int Column, const FbCellStyle *Style)
{
    while (FColumnStyles.size() <= Column)
        FColumnStyles.append(nullptr);
    FColumnStyles[Column] = Style;
    viewport()->update();
}

const FbCellStyle *FbGridView::ColumnStyle(int Column) const
{
    return FColumnStyles.value(Column, nullptr);
}

void FbGridView::BestFit(int MaxWidth)
{
    if (!FModel)
        return;
    for (int c = 0; c < FModel->columnCount(); ++c) {
        resizeColumnToContents(c);
        if (MaxWidth > 0 && columnWidth(c) > MaxWidth)
            setColumnWidth(c, MaxWidth);
    }
}

int FbGridView::FooterHeight() const
{
    // Serves both as the viewport's bottom margin and as the footer's height, so the two agree; a
    // font 16 pixels high gives 24.
    return FFooterVisible ? fontMetrics().height() + 8 : 0;
}

namespace {

// The table view reads further rows only while the last row's cell in the first column is on
// screen; with that column hidden (the id of most lists) it has no place, so the rows the view
// has room for are asked for here, once the layout has settled.
void FetchVisibleRows(FbGridView &View)
{
    if (!View.model() || !View.isColumnHidden(0))
        return;
    // With the view as context object the call is dropped if the view is destroyed first. Model
    // and column are looked up inside because either may have changed by then.
    QTimer::singleShot(0, &View, [&View] {
        QAbstractItemModel *rows = View.model();
        const int column = View.horizontalHeader()->logicalIndexAt(0);
        if (!rows || column < 0 || !rows->canFetchMore(QModelIndex()))
            return;
        // Asks for rows while the last one is still in sight or there is none at all, one step per
        // run.
        const int last = rows->rowCount() - 1;
        if (last < 0 || View.viewport()->rect().intersects(View.visualRect(rows->index(last, column))))
            rows->fetchMore(QModelIndex());
    });
}

}  // namespace

void FbGridView::updateGeometries()
{
    // The table view sets the viewport's margins to its headers' sizes every time, bottom 0;
    // the footer's room is added afterwards. The view's own run in between (the margins resize
    // the viewport) is skipped, so its scroll range is made for the taller viewport and is
    // corrected here.
    if (FPlacingFooter)
        return;
    QTableView::updateGeometries();
    const QMargins margins = viewportMargins();
    if (margins.bottom() != FooterHeight()) {
        const QScopedValueRollback<bool> placing(FPlacingFooter, true);
        setViewportMargins(margins.left(), margins.top(), margins.right(), FooterHeight());
        FitScrollRange();
    }
    PlaceFooter();
    FetchVisibleRows(*this);
}

void FbGridView::FitScrollRange()
{
    const QHeaderView *rows = verticalHeader();
    const int height = viewport()->height();
    if (verticalScrollMode() == ScrollPerPixel) {
        verticalScrollBar()->setRange(0, qMax(0, rows->length() - height));
        return;
    }
    // Scrolling by rows: the maximum is the number of shown rows minus those that fit whole at the
    // bottom. With 50 rows of 24 pixels and a height of 100, four fit (96 pixels) and the fifth
    // takes room below 0, so the maximum is 46.
    int fit = 0;
    int room = height;
    for (int visual = rows->count() - 1; visual >= 0; --visual) {
        const int logical = rows->logicalIndex(visual);
        if (rows->isSectionHidden(logical))
            continue;
        room -= rows->sectionSize(logical);
        if (room < 0)
            break;
        ++fit;
    }
    verticalScrollBar()->setRange(0, qMax(0, rows->count() - rows->hiddenSectionCount() - fit));
}

void FbGridView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    PlaceFooter();
}

void FbGridView::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // The headers have taken the new font before the view hears of it.
    if (event->type() == QEvent::FontChange)
        FitRowsToFont();
}

void FbGridView::FitRowsToFont()
{
    // The taller of the two fonts counts: 15 and 17 pixels give rows of 23.
    const int line = std::max(fontMetrics().height(), verticalHeader()->fontMetrics().height());
    verticalHeader()->setDefaultSectionSize(line + 6);
}

void FbGridView::PlaceFooter()
{
    FFooter->setVisible(FFooterVisible);
    if (!FFooterVisible)
        return;
    const QRect area = viewport()->geometry();
    // QRect::bottom() is the last pixel line inside the area, so + 1 starts the footer right below
    // the viewport. It reaches left under the row header by the same width that paintEvent() adds
    // to each column's position.
    FFooter->setGeometry(area.left() - (verticalHeader()->isVisible() ? verticalHeader()->width() : 0),
                         area.bottom() + 1, area.width() + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0),
                         FooterHeight());
    FFooter->raise();
    FFooter->update();
}
