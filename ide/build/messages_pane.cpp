// Showing a build's lines.
#include "ide/build/messages_pane.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex::ide::build {
namespace {

// The script place is stored on each list item under these two roles, just past Qt's own roles,
// and choose() reads it back.
constexpr int kLineRole = Qt::UserRole;
constexpr int kColumnRole = Qt::UserRole + 1;

// Output lines have no colour of their own and fall through to black. addLine may still turn a
// linked line blue.
QColor colourOf(PaneLine::Kind kind)
{
    switch (kind) {
    case PaneLine::Kind::Error:
        return QColor(0xb0, 0x00, 0x00);
    case PaneLine::Kind::Warning:
        return QColor(0x9a, 0x5b, 0x00);
    case PaneLine::Kind::Done:
        return QColor(0x00, 0x70, 0x00);
    case PaneLine::Kind::Note:
        return QColor(0x40, 0x40, 0x40);
    case PaneLine::Kind::Output:
        break;
    }
    return QColor(Qt::black);
}

}  // namespace

MessagesPane::MessagesPane(QWidget* parent) : QDockWidget(QStringLiteral("Messages"), parent)
{
    setObjectName(QStringLiteral("MessagesPane"));
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);

    auto* inside = new QWidget(this);
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    auto* row = new QHBoxLayout;
    m_stage = new QLabel(inside);
    m_stop = new QPushButton(QStringLiteral("&Stop"), inside);
    // Stop stays disabled until setStage reports a stage other than Idle.
    m_stop->setEnabled(false);
    m_stop->setToolTip(QStringLiteral("End the compiler or the program the last build started"));
    row->addWidget(m_stage, 1);
    row->addWidget(m_stop);
    column->addLayout(row);
    m_list = new QListWidget(inside);
    m_list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setWordWrap(true);
    column->addWidget(m_list, 1);
    setWidget(inside);

    connect(m_stop, &QPushButton::clicked, this, &MessagesPane::stopRequested);
    // Both a click and an activation lead to choose(), so a linked line can be reached by mouse or
    // by keyboard.
    connect(m_list, &QListWidget::itemClicked, this, &MessagesPane::choose);
    connect(m_list, &QListWidget::itemActivated, this, &MessagesPane::choose);
}

void MessagesPane::clear() { m_list->clear(); }

void MessagesPane::addLine(const PaneLine& line)
{
    // The line's bytes are decoded in the local 8-bit encoding.
    auto* item = new QListWidgetItem(QString::fromLocal8Bit(line.text), m_list);
    item->setForeground(colourOf(line.kind));
    // Only a line with a script place gets the underline, the role data and the tooltip. Other
    // items hold no role data, so scriptLineOf reads 0 for them.
    if (line.scriptLine > 0) {
        QFont font = m_list->font();
        font.setUnderline(true);
        item->setFont(font);
        item->setData(kLineRole, line.scriptLine);
        item->setData(kColumnRole, line.scriptColumn);
        item->setToolTip(QStringLiteral("Go to line %1 of the script").arg(line.scriptLine));
        // Linked Output and Note lines turn blue to look like links. Linked Error, Warning and
        // Done lines keep their own colour and show only the underline.
        if (line.kind == PaneLine::Kind::Output || line.kind == PaneLine::Kind::Note)
            item->setForeground(QColor(0x00, 0x00, 0xc0));
    }
    // Each added line is scrolled into view, so the newest output stays visible while a build
    // runs.
    m_list->scrollToItem(item);
}

void MessagesPane::setStage(BuildStage stage, const QString& what)
{
    // Stop is enabled while the stage is Compiling or Running, and disabled at Idle.
    m_stop->setEnabled(stage != BuildStage::Idle);
    m_stage->setText(what);
}

// An item without the role gives an invalid QVariant, which toInt turns into 0.
int MessagesPane::scriptLineOf(const QListWidgetItem& item) { return item.data(kLineRole).toInt(); }

void MessagesPane::choose(QListWidgetItem* item)
{
    if (!item) return;
    const int line = scriptLineOf(*item);
    // The column may be 0 when the compiler gave none. Lines without a place emit nothing.
    if (line > 0) emit placeChosen(line, item->data(kColumnRole).toInt());
}

}  // namespace orvex::ide::build
