// Every link of every help page, followed as the help window follows a
// click: file:// URLs resolved against the page shown, so that a link which
// works in the documents' source tree but not where the pages are installed
// (a folder that is not there, a heading that is spelt otherwise) is found.
#include "ide/help_window.h"
#include "support/scripted_prompter.h"

#include <QDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <QtTest>

namespace orvex::ide {

namespace {

/// The links of a document (anchors' targets) and the names of its images.
struct PageReferences {
    QStringList links;
    QStringList images;
};

PageReferences referencesOf(const QTextDocument& document)
{
    PageReferences references;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() && !format.anchorHref().isEmpty()) references.links << format.anchorHref();
            if (format.isImageFormat()) references.images << format.toImageFormat().name();
        }
    }
    references.links.removeDuplicates();
    references.images.removeDuplicates();
    return references;
}

bool namesAnchor(const QTextDocument& document, const QString& name)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(name)) return true;
    return false;
}

}  // namespace

class HelpLinksTest : public QObject {
    Q_OBJECT

private slots:
    void everyLinkOfEveryPageLeadsToAPageAndHeading()
    {
        const QDir folder(QStringLiteral(ORMI_TEST_HELP_DIR));
        const QStringList pages = folder.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
        QVERIFY(pages.contains(QStringLiteral("contents.md")));
        int followed = 0;
        for (const QString& name : pages) {
            const QString page = folder.filePath(name);
            owl::ScriptedPrompter prompter;
            HelpWindow help(prompter);
            help.showPage(page);
            const PageReferences references = referencesOf(*help.browser().document());
            for (const QString& image : references.images) {
                const QString file = QUrl::fromLocalFile(page).resolved(QUrl(image)).toLocalFile();
                QVERIFY2(QFileInfo(file).isFile(), qPrintable(name + ": the picture " + image + " is not there"));
            }
            for (const QString& href : references.links) {
                const QUrl link(href);
                // Web links go to the desktop's browser, not to a page here.
                if (link.scheme() == u"http" || link.scheme() == u"https" || link.scheme() == u"mailto") continue;
                help.showPage(page);
                help.followLink(link);
                ++followed;
                const QString where = name + " -> " + href;
                QVERIFY2(prompter.log.isEmpty(), qPrintable(where + ": " + prompter.log.join(' ')));
                const QUrl shown = help.browser().source();
                QVERIFY2(QFileInfo(shown.toLocalFile()).isFile(), qPrintable(where + ": shows " + shown.toString()));
                QCOMPARE(shown.adjusted(QUrl::RemoveFragment),
                         QUrl::fromLocalFile(page).resolved(link).adjusted(QUrl::RemoveFragment));
                if (link.hasFragment())
                    QVERIFY2(namesAnchor(*help.browser().document(), link.fragment()),
                             qPrintable(where + ": no heading of that name"));
            }
        }
        // The pages do link to each other; a reader that found no links
        // would pass everything.
        QVERIFY(followed > 20);
    }
};

}  // namespace orvex::ide

QTEST_MAIN(orvex::ide::HelpLinksTest)
#include "help_links_test.moc"
