// The object preview: the objects of a source (or of one object file) in a
// list, the chosen one drawn as a wireframe that the mouse turns and the wheel
// zooms, small axes in a corner, and what is wrong with the source. Sources
// are compiled on a worker; each new text cancels the compile before it. The
// preview knows no editor: whoever shows it hands it the text.
#pragma once

#include "ide/objects/object_compile.h"
#include "ide/objects/object_view.h"

#include "platform/gdi/device_context.h"

#include <QLabel>
#include <QString>
#include <QThreadPool>
#include <QWidget>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;

namespace orvex::ide::objects {

class ObjectPreview : public QWidget {
    Q_OBJECT
public:
    /// Degrees the view turns per pixel the mouse is dragged.
    static constexpr double kDegreesPerPixel = 0.5;
    /// How much one wheel notch enlarges the view.
    static constexpr double kZoomPerNotch = 1.25;

    explicit ObjectPreview(QWidget* parent = nullptr);
    ~ObjectPreview() override;

    /// Compiles text (the bytes of the source named sourceName) on the worker
    /// and shows its objects when done; a compile still running is cancelled.
    void setSourceText(std::string text, const std::string& sourceName);
    /// Shows one object file, read only: ".3d2" simple, ".3ds" complex.
    void showObjectFile(const QString& path);
    /// Shows no object, only text in the account line; a compile still running is cancelled.
    void showMessage(const QString& text);

    /// The diagnostics of the last finished compile.
    const std::vector<SourceDiagnostic>& diagnostics() const { return m_diagnostics; }
    /// The one-line account below the picture: the first error, or the object's counts.
    QString statusText() const { return m_status->text(); }
    /// The names in the list, in its order.
    QStringList objectNames() const;
    QString currentObject() const;
    void selectObject(const QString& name);
    /// The picture as last drawn: square, white, the object in black (grey when stale).
    const gdi::RgbImage& picture() const { return m_picture; }
    bool isStale() const { return m_stale; }
    ViewTurn turn() const { return m_turn; }
    /// Sets the zoom factor (the wheel multiplies it) and redraws.
    void setZoom(double zoom);
    void setProjection(Projection projection);
    /// How many compiles have finished and been shown.
    int compileCount() const { return m_compiles; }

signals:
    /// A compile has finished and its diagnostics are in place.
    void compiled();
    /// The account line changed: another compile, another object picked, a message.
    void statusChanged(const QString& text);

private:
    class Picture;

    void takeCompiled(quint64 request, CompiledSource result);
    void showObjects(std::vector<CompiledObject> objects);
    void chooseObject(int index);
    void turnBy(QPoint pixels);
    void zoomBy(int notches);
    void resetView();
    void redraw();
    void updateStatus();

    QComboBox* m_list;
    QCheckBox* m_perspective;
    Picture* m_view;
    QLabel* m_status;

    QThreadPool m_worker;
    std::shared_ptr<std::atomic<bool>> m_running;
    quint64 m_requested = 0;
    int m_compiles = 0;

    std::vector<CompiledObject> m_objects;
    std::vector<SourceDiagnostic> m_diagnostics;
    std::unique_ptr<ObjectBytes> m_current;
    /// Why the chosen object cannot be drawn, or empty.
    QString m_problem;
    QString m_counts;
    bool m_stale = false;
    ViewTurn m_turn;
    gdi::RgbImage m_picture{1, 1};
};

/// "line 3, column 5: message", or the message alone for line 0.
QString diagnosticText(const SourceDiagnostic& diagnostic);

}  // namespace orvex::ide::objects
