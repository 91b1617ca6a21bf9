// The Qt prompter's file and font dialogs, answered from a timer while their
// modal loop runs (the only place the real dialogs are driven).
#include "platform/owl/prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace orvex::owl;

class QtPrompterTest : public QObject {
    Q_OBJECT

    // Runs answer on the dialog once its modal loop has started.
    template <typename Dialog> static void whenShown(const std::function<void(Dialog&)>& answer)
    {
        QTimer::singleShot(0, [answer] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            answer(*dialog);
        });
    }
    static void whenShown(const std::function<void(QFileDialog&)>& answer) { whenShown<QFileDialog>(answer); }

    static void needFamilies(const QStringList& families)
    {
        for (const QString& family : families) {
            if (!QFontDatabase::hasFamily(family)) QSKIP(qPrintable(family + " is not installed"));
        }
    }

    // The font dialog's list whose entries include `entry`: the family list
    // holds the family names, the style list the faces.
    static QListView* listHolding(QFontDialog& dialog, const QString& entry)
    {
        for (QListView* list : dialog.findChildren<QListView*>()) {
            auto* model = qobject_cast<QStringListModel*>(list->model());
            if (model && model->stringList().contains(entry)) return list;
        }
        return nullptr;
    }

    static void pick(QListView& list, const QString& entry)
    {
        auto* model = qobject_cast<QStringListModel*>(list.model());
        list.setCurrentIndex(model->index(int(model->stringList().indexOf(entry))));
    }

    static QFont font(const QString& family, QFont::Weight weight)
    {
        QFont font(family);
        font.setPointSize(12);
        font.setWeight(weight);
        return font;
    }

private slots:
    // The Open dialog starts with the pattern in its name field, selected;
    // a name typed over it is opened, whatever case the pattern had.
    void openStartsWithThePatternInTheNameField()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile script(dir.filePath("spin.m3d"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.close();
        QDir::setCurrent(dir.path());

        QtPrompter prompter;
        QString seen;
        bool selected = false;
        whenShown([&](QFileDialog& dialog) {
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            seen = name->text();
            selected = name->selectedText() == name->text();
            name->setText(QStringLiteral("spin.m3d"));
            QMetaObject::invokeMethod(&dialog, "accept");
        });
        const std::optional<QString> chosen = prompter.openFileName(nullptr, QStringLiteral("*.M3D"));
        QCOMPARE(seen, QStringLiteral("*.M3D"));
        QVERIFY(selected);
        QVERIFY(chosen.has_value());
        QCOMPARE(QFileInfo(*chosen).canonicalFilePath(), QFileInfo(script).canonicalFilePath());
    }

    // The sample keeps the room the hidden effects leave, and shows its text.
    void fontSampleShowsText()
    {
        QtPrompter prompter;
        int sampleHeight = 0;
        int lineHeight = 0;
        QString sampleText;
        whenShown<QFontDialog>([&](QFontDialog& dialog) {
            QGroupBox* sample = nullptr;
            for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
                if (group->title().contains(QStringLiteral("Sample"))) sample = group;
            }
            QVERIFY(sample);
            auto* edit = sample->findChild<QLineEdit*>();
            QVERIFY(edit);
            sampleHeight = edit->height();
            lineHeight = QFontMetrics(edit->font()).height();
            sampleText = edit->text();
            dialog.reject();
        });
        QVERIFY(!prompter.font(nullptr, font(QApplication::font().family(), QFont::Normal)).has_value());
        QVERIFY(!sampleText.isEmpty());
        QVERIFY2(sampleHeight >= lineHeight, qPrintable(QStringLiteral("%1 < %2").arg(sampleHeight).arg(lineHeight)));
    }

    // Families name their faces differently ("Regular", "Book"; "Italic",
    // "Oblique"): the face offered, at the start and after another family is
    // picked, is the one with the weight and slant of the face chosen before.
    void fontFaceFollowsWeightAndSlant()
    {
        const QString mono = QStringLiteral("DejaVu Sans Mono");
        const QString other = QStringLiteral("Liberation Mono");
        needFamilies({mono, other});
        const struct {
            const char* name;
            QFont start;
            QString pickFamily;  // empty: OK at once
            QFont::Weight weight;
        } kCases[] = {
            {"a family without a Regular face starts upright", font(mono, QFont::Normal), {}, QFont::Normal},
            {"a bold start stays bold", font(mono, QFont::Bold), {}, QFont::Bold},
            {"picking the family keeps the upright face", font(other, QFont::Normal), mono, QFont::Normal},
            {"picking the family keeps the bold face", font(other, QFont::Bold), mono, QFont::Bold},
            {"and back again", font(mono, QFont::Bold), other, QFont::Bold},
        };
        for (const auto& c : kCases) {
            QtPrompter prompter;
            QString shownStyle;
            whenShown<QFontDialog>([&](QFontDialog& dialog) {
                if (!c.pickFamily.isEmpty()) {
                    QListView* families = listHolding(dialog, c.pickFamily);
                    QVERIFY(families);
                    pick(*families, c.pickFamily);
                    QTest::qWait(50);
                }
                shownStyle = dialog.currentFont().styleName();
                dialog.accept();
            });
            const std::optional<QFont> chosen = prompter.font(nullptr, c.start);
            QVERIFY2(chosen.has_value(), c.name);
            const QString expectedFamily = c.pickFamily.isEmpty() ? c.start.family() : c.pickFamily;
            QVERIFY2(chosen->family() == expectedFamily, c.name);
            QVERIFY2(!chosen->italic(), qPrintable(QString::fromUtf8(c.name) + ": " + shownStyle));
            QVERIFY2(chosen->weight() == c.weight, qPrintable(QString::fromUtf8(c.name) + ": " + shownStyle));
        }
    }

    // The chosen font carries weight and slant, not a face name that would
    // overrule the bold of single characters (the command letters).
    void chosenFontLetsCharactersGoBold()
    {
        const QString family = QStringLiteral("Liberation Mono");
        needFamilies({family});
        QtPrompter prompter;
        whenShown<QFontDialog>([](QFontDialog& dialog) { dialog.accept(); });
        std::optional<QFont> chosen = prompter.font(nullptr, font(family, QFont::Normal));
        QVERIFY(chosen.has_value());
        QVERIFY(!QFontInfo(*chosen).bold());
        chosen->setWeight(QFont::Bold);
        // The face drawn, not the weight asked for: a named face is drawn
        // as named, at most thickened.
        QVERIFY2(QFontInfo(*chosen).styleName().contains(QStringLiteral("Bold")),
                 qPrintable(QFontInfo(*chosen).styleName()));
    }

    void cancelGivesNoName()
    {
        QtPrompter prompter;
        whenShown([](QFileDialog& dialog) { dialog.reject(); });
        QVERIFY(!prompter.openFileName(nullptr, QStringLiteral("*.M3D")).has_value());
    }
};

QTEST_MAIN(QtPrompterTest)
#include "qt_prompter_test.moc"
