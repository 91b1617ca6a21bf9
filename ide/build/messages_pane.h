// The messages pane: a dock at the bottom of the frame with what a build did,
// the compiler's and the program's output, and a Stop button while a build or
// its program is going. A line traced to a script place is shown as a link;
// clicking it asks for that place.
#pragma once

#include "ide/build/build_session.h"

#include <QDockWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace orvex::ide::build {

class MessagesPane : public QDockWidget {
    Q_OBJECT
public:
    explicit MessagesPane(QWidget* parent = nullptr);

    void clear();
    void addLine(const PaneLine& line);
    /// The Stop button and the words beside it follow the build's stage.
    void setStage(BuildStage stage, const QString& what);

    QListWidget& list() const { return *m_list; }
    QPushButton& stopButton() const { return *m_stop; }
    /// The script line a pane line links to; 0 for none.
    static int scriptLineOf(const QListWidgetItem& item);

signals:
    /// A link was clicked: the script place, from 1.
    void placeChosen(int line, int column);
    void stopRequested();

private:
    void choose(QListWidgetItem* item);

    QListWidget* m_list;
    QPushButton* m_stop;
    QLabel* m_stage;
};

}  // namespace orvex::ide::build
