// Showing help pages and following their links.
#include "ide/help_window.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace orvex::ide {

// Walks the trimmed heading. Only the plain blank becomes "-", and a tab is dropped. For example,
// "Run & Stop" gives "run", then "-", the "&" dropped, "-", "stop": "run--stop".
QString headingAnchor(const QString& heading)
{
    QString anchor;
    for (const QChar c : heading.trimmed()) {
        if (c.isLetterOrNumber() || c == u'-' || c == u'_') {
            anchor += c.toLower();
        } else if (c == u' ') {
            anchor += u'-';
        }
    }
    return anchor;
}

void nameHeadings(QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A block's length counts its separator, so a length of 1 is an empty heading, which gets
        // no anchor.
        if (block.blockFormat().headingLevel() == 0 || block.length() <= 1) continue;
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setAnchor(true);
        format.setAnchorNames({headingAnchor(block.text())});
        // Merged, not set, so the heading keeps its own font and weight.
        cursor.mergeCharFormat(format);
    }
}

HelpWindow::HelpWindow(owl::Prompter& prompter, QWidget* parent)
    : QWidget(parent, Qt::Window), m_prompter(prompter), m_browser(new QTextBrowser)
{
    setWindowTitle(QStringLiteral("Ormi Help"));
    resize(720, 640);
    // The browser follows no link by itself: every click goes through followLink.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    // sourceChanged comes from setSource, Back and Forward alike, so every page gets its anchors
    // however it was reached.
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::pageLoaded);

    auto* contents = new QPushButton(QStringLiteral("&Contents"));
    auto* back = new QPushButton(QStringLiteral("&Back"));
    auto* forward = new QPushButton(QStringLiteral("&Forward"));
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(contents, &QPushButton::clicked, this, [this] {
        if (!m_contentsPage.isEmpty()) showPage(m_contentsPage);
    });
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);
}

void HelpWindow::showPage(const QString& path)
{
    // The contents page of the folder is where the Contents button leads.
    const QFileInfo page(path);
    // Only showPage sets this; pages reached by links leave it as it was. For example, showing
    // "/h/ide/editing.md" makes Contents lead to "/h/ide/contents.md".
    m_contentsPage = page.dir().filePath(QStringLiteral("contents.md"));
    m_browser->setSource(QUrl::fromLocalFile(page.absoluteFilePath()));
}

void HelpWindow::followLink(const QUrl& link)
{
    // Web and mail links go to the system's handler; the help window stays on its page.
    if (link.scheme() == u"http" || link.scheme() == u"https" || link.scheme() == u"mailto") {
        QDesktopServices::openUrl(link);
        return;
    }
    const QUrl target = m_browser->source().resolved(link);
    // Relative links are resolved against the page shown. A link into the same page only scrolls,
    // without loading the page again.
    if (target.adjusted(QUrl::RemoveFragment) == m_browser->source().adjusted(QUrl::RemoveFragment)) {
        m_browser->scrollToAnchor(target.fragment());
        return;
    }
    const QString path = target.toLocalFile();
    // A link that is not a local file, or names a file that does not exist, gives a message, and
    // the page shown stays.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        m_prompter.message(this, QStringLiteral("Ormi Help"),
                           QStringLiteral("The help page \"%1\" is not installed.").arg(link.toString()));
        return;
    }
    m_browser->setSource(target);
}

void HelpWindow::pageLoaded(const QUrl& source)
{
    nameHeadings(*m_browser->document());
    // The fragment is scrolled to only after the headings are named, since before that the anchor
    // does not exist in the document.
    if (source.hasFragment()) m_browser->scrollToAnchor(source.fragment());
}

}  // namespace orvex::ide
