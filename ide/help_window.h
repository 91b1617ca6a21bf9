// The help window: the IDE's help pages and the reference documents, written
// in Markdown and shown by Qt's text browser. Links to pages that are not
// installed give a message, never an empty window.
#pragma once

#include "platform/owl/prompter.h"

#include <QWidget>

class QTextBrowser;
class QTextDocument;
class QUrl;

namespace orvex::ide {

/// The anchor a heading gets, as the documents' own links spell it: the
/// text in lower case, letters, digits, "-" and "_" kept, blanks made "-",
/// everything else dropped ("The screen: ORVEX_SCREEN" is
/// "the-screen-orvex_screen").
QString headingAnchor(const QString& heading);

/// Gives every heading of a document its anchor, so that links such as
/// "programs.md#orn" can be followed to the heading (Qt's Markdown reader
/// makes none).
void nameHeadings(QTextDocument& document);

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
    // After a page is loaded (by a link, Back or Forward): its headings get
    // their anchors and the link's fragment is scrolled to.
    void pageLoaded(const QUrl& source);

    owl::Prompter& m_prompter;
    QTextBrowser* m_browser;
    QString m_contentsPage;
};

}  // namespace orvex::ide
