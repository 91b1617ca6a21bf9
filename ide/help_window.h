// The help window: the IDE's help pages and the reference documents, written
// in Markdown and shown by Qt's text browser. Links to pages that are not
// installed give a message, never an empty window.
#pragma once

#include "platform/owl/prompter.h"

#include <QWidget>

class QTextBrowser;
class QUrl;

namespace orvex::ide {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow(owl::Prompter& prompter, QWidget* parent = nullptr);
    /// Shows a page by its full file name.
    void showPage(const QString& path);
    /// Follows a link of the page shown, as a click does.
    void followLink(const QUrl& link);
    QTextBrowser& browser() { return *m_browser; }

private:
    owl::Prompter& m_prompter;
    QTextBrowser* m_browser;
    QString m_contentsPage;
};

}  // namespace orvex::ide
