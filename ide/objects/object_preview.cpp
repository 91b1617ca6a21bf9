// The object preview widget: the list, the turning picture, the account line
// and the worker that compiles.
#include "ide/objects/object_preview.h"

#include "orvex/ctm3d.h"
#include "orvex/project3.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <fstream>

namespace orvex::ide::objects {

namespace {

// Format_RGB888 reads exactly three bytes per pixel. The row stride in paintEvent is width times
// sizeof(Rgb), so any padding in Rgb would skew every row.
static_assert(sizeof(gdi::Rgb) == 3, "image rows are shown as packed RGB bytes");

/// The largest object file the library reads: 15 children of 255 points and 255 lines.
constexpr std::size_t kLargestObjectFile = 6 * (1 + 15 * (1 + 3 * 255 + 1 + 2 * 255));

// Gives, for example, "CUBE (complex) NOGEN". showObjects compares these texts with the combo's
// items to decide whether the list must be rebuilt.
QString listEntry(const CompiledObject& object)
{
    QString entry = QString::fromStdString(object.name);
    if (object.kind == ObjectKind::Complex) entry += QStringLiteral(" (complex)");
    if (!object.generate) entry += QStringLiteral(" NOGEN");
    return entry;
}

// The children count is shown only when above zero, as in "3 children, 40 points, 52 lines".
QString countsText(const ObjectCounts& counts)
{
    QString text = QStringLiteral("%1 points, %2 lines").arg(counts.points).arg(counts.lines);
    if (counts.children > 0) text = QStringLiteral("%1 children, ").arg(counts.children) + text;
    return text;
}

}  // namespace

QString diagnosticText(const SourceDiagnostic& diagnostic)
{
    const QString message = QString::fromStdString(diagnostic.message);
    if (diagnostic.line <= 0) return message;
    return QStringLiteral("line %1, column %2: ").arg(diagnostic.line).arg(diagnostic.column) + message;
}

/// The drawing area: the picture in the middle, the axes in the lower left
/// corner; dragging turns, the wheel zooms.
class ObjectPreview::Picture : public QWidget {
public:
    explicit Picture(ObjectPreview& owner) : QWidget(&owner), m_owner(owner)
    {
        setObjectName(QStringLiteral("ObjectPicture"));
        setMinimumSize(120, 120);
        // Opaque painting is declared because paintEvent fills the whole rectangle white before
        // drawing.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setCursor(Qt::OpenHandCursor);
    }

    /// Where the square picture stands in the widget.
    QRect pictureRect() const
    {
        // The largest centred square, at least 1 pixel: a 300 by 200 widget gives a 200 square at
        // (50, 0). redraw sizes the image to this rectangle.
        const int side = std::max(1, std::min(width(), height()));
        return QRect((width() - side) / 2, (height() - side) / 2, side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const gdi::RgbImage& image = m_owner.m_picture;
        // QImage wraps the image's pixel buffer without copying it. The wrapper lives only for
        // this paint, so it never outlasts the buffer.
        const QImage shown(reinterpret_cast<const uchar*>(image.pixels().data()), image.width(), image.height(),
                           image.width() * qsizetype(sizeof(gdi::Rgb)), QImage::Format_RGB888);
        painter.drawImage(pictureRect().topLeft(), shown);
        drawAxes(painter);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) return;
        m_dragging = true;
        m_last = event->position().toPoint();
        setCursor(Qt::ClosedHandCursor);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_dragging) return;
        const QPoint at = event->position().toPoint();
        // Only the movement since the last event is passed on, so the total turn is the sum of the
        // steps.
        m_owner.turnBy(at - m_last);
        m_last = at;
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !m_dragging) return;
        // The release position is applied as a last move, so the final stretch of the drag is not
        // lost.
        mouseMoveEvent(event);
        m_dragging = false;
        setCursor(Qt::OpenHandCursor);
    }

    void wheelEvent(QWheelEvent* event) override
    {
        // Qt reports 120 units per standard wheel notch. The remainder is kept, so a fine-grained
        // wheel sending 40 at a time zooms once on the third event. Division truncates toward
        // zero: -130 gives one notch out and leaves -10.
        m_wheel += event->angleDelta().y();
        const int notches = m_wheel / 120;
        m_wheel -= notches * 120;
        if (notches != 0) m_owner.zoomBy(notches);
        event->accept();
    }

    // redraw reads pictureRect, so the image is resized to the new square.
    void resizeEvent(QResizeEvent*) override { m_owner.redraw(); }

private:
    /// The world axes turned as the object is, projected as the object is.
    void drawAxes(QPainter& painter) const
    {
        // A separate 56-pixel viewport is used, so the axes keep their size whatever the zoom or
        // widget size.
        constexpr int kSide = 56;
        const ViewTurn turn = m_owner.m_turn;
        matrix3d turning;
        // Turned about x and then about y by the view's angles, so the axes follow every drag.
        rotateAxis(turning, axis3d::x, turn.aboutXDegrees);
        rotateAxis(turning, axis3d::y, turn.aboutYDegrees);
        const Viewport corner{kSide, kSide, turn.projection == Projection::Perspective, 15};
        // The corner viewport's top left lies 4 pixels in from the left and bottom edges.
        const QPoint origin(4, height() - kSide - 4);
        const screenPoint centre = projectPoint({0, 0, 0}, corner);
        const struct {
            point3d tip;
            QColor colour;
            const char* label;
        } kAxes[] = {{{300, 0, 0}, QColor(200, 0, 0), "x"},
                     {{0, 300, 0}, QColor(0, 140, 0), "y"},
                     {{0, 0, 300}, QColor(0, 0, 220), "z"}};
        painter.setRenderHint(QPainter::Antialiasing);
        for (const auto& axis : kAxes) {
            const screenPoint tip = projectPoint(transformPoint(turning, axis.tip), corner);
            painter.setPen(QPen(axis.colour, 1.5));
            painter.drawLine(origin + QPoint(centre.x, centre.y), origin + QPoint(tip.x, tip.y));
            painter.drawText(origin + QPoint(tip.x + 2, tip.y - 2), QString::fromLatin1(axis.label));
        }
    }

    ObjectPreview& m_owner;
    bool m_dragging = false;
    QPoint m_last;
    int m_wheel = 0;
};

ObjectPreview::ObjectPreview(QWidget* parent)
    : QWidget(parent), m_list(new QComboBox(this)), m_perspective(new QCheckBox(tr("&Perspective"), this)),
      m_view(new Picture(*this)), m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("ObjectPreview"));
    // A single thread makes compiles run one after another. A superseded compile is told to stop
    // through its flag, so it gives way quickly.
    m_worker.setMaxThreadCount(1);
    auto* reset = new QPushButton(tr("&Reset view"), this);
    auto* top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    top->addWidget(m_perspective);
    top->addWidget(reset);
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_status);
    m_list->setToolTip(tr("The objects of the source"));
    // Choices made by the user reach chooseObject here. showObjects blocks this signal and calls
    // chooseObject itself.
    connect(m_list, &QComboBox::currentIndexChanged, this, &ObjectPreview::chooseObject);
    connect(m_perspective, &QCheckBox::toggled, this, [this](bool on) {
        m_turn.projection = on ? Projection::Perspective : Projection::Parallel;
        redraw();
    });
    connect(reset, &QPushButton::clicked, this, &ObjectPreview::resetView);
    updateStatus();
}

ObjectPreview::~ObjectPreview()
{
    // The worker reports to this object: it ends before the object goes.
    if (m_running) m_running->store(true);
    m_worker.waitForDone();
}

void ObjectPreview::setSourceText(std::string text, const std::string& sourceName)
{
    // The previous compile's flag is set and a fresh one is made for this run. The request number
    // lets takeCompiled recognise the newest result.
    if (m_running) m_running->store(true);
    auto stop = std::make_shared<std::atomic<bool>>(false);
    m_running = stop;
    const quint64 request = ++m_requested;
    m_worker.start([this, stop, request, text = std::move(text), sourceName] {
        // The compile runs on the worker thread. Its result reaches takeCompiled on this object's
        // thread through a queued call.
        auto result = std::make_shared<CompiledSource>(compileObjectSource(text, sourceName, stop.get()));
        QMetaObject::invokeMethod(
            this, [this, request, result] { takeCompiled(request, std::move(*result)); }, Qt::QueuedConnection);
    });
}

void ObjectPreview::takeCompiled(quint64 request, CompiledSource result)
{
    // A newer text is on its way: this result describes a text that is gone.
    if (request != m_requested || result.cancelled) return;
    ++m_compiles;
    const bool failed = result.hasErrors();
    m_diagnostics = std::move(result.diagnostics);
    if (failed) {
        // After a failed compile the previous objects stay on show, marked stale so that they are
        // drawn in grey, but only if there are any.
        m_stale = !m_objects.empty();
    } else {
        m_stale = false;
        showObjects(std::move(result.objects));
    }
    updateStatus();
    redraw();
    emit compiled();
}

void ObjectPreview::showObjectFile(const QString& path)
{
    const QFileInfo info(path);
    CompiledObject object;
    object.name = info.fileName().toStdString();
    object.kind = info.suffix().compare(QStringLiteral("3ds"), Qt::CaseInsensitive) == 0 ? ObjectKind::Complex
                                                                                          : ObjectKind::Simple;
    // The verdict is the library's own, reading the file by its name.
    std::unique_ptr<baseObject> probe;
    if (object.kind == ObjectKind::Simple)
        probe = std::make_unique<obj3d>(path.toStdString(), point3d{}, 15);
    else
        probe = std::make_unique<complexObj>(path.toStdString(), 15);
    const dos::IoResult result = probe->load();
    std::ifstream file(path.toStdString(), std::ios::binary);
    // At most kLargestObjectFile bytes are read. gcount trims the buffer to what was really read,
    // so a 100-byte file yields 100 bytes.
    std::vector<char> bytes(kLargestObjectFile);
    file.read(bytes.data(), std::streamsize(bytes.size()));
    bytes.resize(std::size_t(std::max<std::streamsize>(0, file.gcount())));
    object.bytes.resize(bytes.size());
    std::transform(bytes.begin(), bytes.end(), object.bytes.begin(), [](char c) { return std::byte(c); });
    if (result != dos::kIoOk) {
        std::string why = loadFailureText(result);
        // Only for invalid data is ObjectBytes asked to give its more precise reason, which is
        // appended after a colon.
        if (result == dos::kIoInvalidData) {
            const std::string refusal = ObjectBytes(object.kind, object.bytes).refusal();
            if (!refusal.empty()) why += ": " + refusal;
        }
        object.problem = why;
    }
    // Stops any running compile and bumps the request number, so its result is ignored when it
    // arrives.
    if (m_running) m_running->store(true);
    ++m_requested;
    m_diagnostics.clear();
    m_stale = false;
    m_objects.clear();
    showObjects({std::move(object)});
    // This must follow showObjects, which re-enables the list.
    m_list->setEnabled(false);
    updateStatus();
    redraw();
}

void ObjectPreview::showMessage(const QString& text)
{
    if (m_running) m_running->store(true);
    ++m_requested;
    m_diagnostics.clear();
    m_stale = false;
    m_objects.clear();
    showObjects({});
    // Set after showObjects, whose chooseObject call has just written "No objects" into the
    // status.
    m_status->setText(text);
    emit statusChanged(text);
    redraw();
}

QStringList ObjectPreview::objectNames() const
{
    QStringList names;
    for (const CompiledObject& object : m_objects) names << QString::fromStdString(object.name);
    return names;
}

QString ObjectPreview::currentObject() const
{
    const int index = m_list->currentIndex();
    return index >= 0 && index < int(m_objects.size()) ? QString::fromStdString(m_objects[std::size_t(index)].name)
                                                       : QString();
}

void ObjectPreview::selectObject(const QString& name)
{
    // An unknown name is ignored. A changed index emits currentIndexChanged, which runs
    // chooseObject.
    const int index = int(objectNames().indexOf(name));
    if (index >= 0) m_list->setCurrentIndex(index);
}

void ObjectPreview::showObjects(std::vector<CompiledObject> objects)
{
    // Read before m_objects is replaced, because currentObject indexes m_objects by the combo's
    // current index.
    const QString chosen = currentObject();
    QStringList entries;
    for (const CompiledObject& object : objects) entries << listEntry(object);
    QStringList shown;
    for (int i = 0; i < m_list->count(); ++i) shown << m_list->itemText(i);
    m_objects = std::move(objects);
    m_list->setEnabled(true);
    // The items are rebuilt only when their texts differ. Signals stay blocked so that
    // chooseObject is not called while the index points into the old list.
    if (entries != shown) {
        const QSignalBlocker quiet(m_list);
        m_list->clear();
        m_list->addItems(entries);
    }
    int index = int(objectNames().indexOf(chosen));
    // When the remembered name is gone, the first object is chosen, or none if the list is empty.
    if (index < 0) index = m_objects.empty() ? -1 : 0;
    {
        const QSignalBlocker quiet(m_list);
        m_list->setCurrentIndex(index);
    }
    // When the same name stays chosen across compiles, for example while CUBE's points are edited,
    // the turn and zoom are kept; otherwise resetView fits the new object.
    const bool sameObject = index >= 0 && QString::fromStdString(m_objects[std::size_t(index)].name) == chosen;
    chooseObject(index);
    if (!sameObject) resetView();
}

void ObjectPreview::chooseObject(int index)
{
    // All state of the previous choice is cleared first, so an out-of-range index leaves a blank
    // picture.
    m_current.reset();
    m_problem.clear();
    m_counts.clear();
    if (index < 0 || index >= int(m_objects.size())) {
        updateStatus();
        redraw();
        return;
    }
    const CompiledObject& object = m_objects[std::size_t(index)];
    if (object.problem) {
        m_problem = QString::fromStdString(*object.problem);
    } else {
        // The bytes are test-loaded once here. An object whose bytes do not load keeps no
        // m_current and shows why instead.
        m_current = std::make_unique<ObjectBytes>(object.kind, object.bytes);
        dos::IoResult result = dos::kIoOk;
        if (std::unique_ptr<baseObject> loaded = m_current->load(result)) {
            m_counts = countsText(countsOf(*loaded));
        } else {
            m_problem = QString::fromStdString(loadFailureText(result));
            m_current.reset();
        }
    }
    updateStatus();
    redraw();
}

void ObjectPreview::turnBy(QPoint pixels)
{
    // A horizontal drag turns about y and a vertical drag turns about x.
    m_turn.aboutYDegrees += pixels.x() * kDegreesPerPixel;
    m_turn.aboutXDegrees += pixels.y() * kDegreesPerPixel;
    redraw();
}

void ObjectPreview::zoomBy(int notches)
{
    double zoom = m_turn.zoom;
    // One factor per notch, so two notches out divide the zoom by kZoomPerNotch twice. The result
    // is clamped to between 0.001 and 10000.
    for (int i = 0; i < std::abs(notches); ++i) zoom = notches > 0 ? zoom * kZoomPerNotch : zoom / kZoomPerNotch;
    setZoom(std::clamp(zoom, 1e-3, 1e4));
}

void ObjectPreview::setZoom(double zoom)
{
    m_turn.zoom = zoom;
    redraw();
}

// Goes through the checkbox so that its toggled handler updates m_turn and redraws. If the box is
// already in that state, no signal fires and nothing changes.
void ObjectPreview::setProjection(Projection projection) { m_perspective->setChecked(projection == Projection::Perspective); }

void ObjectPreview::resetView()
{
    m_turn.aboutXDegrees = 0;
    m_turn.aboutYDegrees = 0;
    m_turn.zoom = 1;
    dos::IoResult result = dos::kIoOk;
    if (m_current)
        if (std::unique_ptr<baseObject> loaded = m_current->load(result)) m_turn.zoom = fittingZoom(*loaded);
    redraw();
}

void ObjectPreview::redraw()
{
    const QRect area = m_view->pictureRect();
    // The image is reallocated only when the square's size has changed.
    if (m_picture.width() != area.width() || m_picture.height() != area.height())
        m_picture = gdi::RgbImage(area.width(), area.height());
    dos::IoResult result = dos::kIoOk;
    // The object is loaded again from its bytes on every redraw.
    std::unique_ptr<baseObject> object = m_current ? m_current->load(result) : nullptr;
    if (object)
        drawObject(*object, m_turn, m_stale ? Tone::Stale : Tone::Current, m_picture);
    else
        m_picture.fill({255, 255, 255});
    m_view->update();
}

void ObjectPreview::updateStatus()
{
    QString text;
    // Order of precedence: the first error, then the object's problem, then its counts, then "No
    // objects".
    const auto firstError = std::find_if(m_diagnostics.begin(), m_diagnostics.end(),
                                         [](const SourceDiagnostic& d) { return d.severity == Severity::Error; });
    const QString name = currentObject();
    if (firstError != m_diagnostics.end()) {
        text = diagnosticText(*firstError);
        if (m_stale) text += tr(" (the last good object is shown in grey)");
    } else if (!m_problem.isEmpty()) {
        text = name + QStringLiteral(": ") + m_problem;
    } else if (!m_counts.isEmpty()) {
        text = name + QStringLiteral(": ") + m_counts;
        const int index = m_list->currentIndex();
        // counts are set only for a valid index, so the lookup stays within the list.
        if (index >= 0 && !m_objects[std::size_t(index)].generate) text += tr("; NOGEN, no file is written for it");
    } else if (m_objects.empty()) {
        text = tr("No objects");
    }
    if (firstError == m_diagnostics.end() && !m_diagnostics.empty())
        text += QStringLiteral("\n") + diagnosticText(m_diagnostics.front());
    m_status->setText(text);
    emit statusChanged(text);
}

}  // namespace orvex::ide::objects
