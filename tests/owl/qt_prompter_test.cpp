// The Qt prompter's file dialogs, answered from a timer while their modal
// loop runs (the only place the real dialogs are driven).
#include "platform/owl/prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace orvex::owl;

class QtPrompterTest : public QObject {
    Q_OBJECT

    // Runs answer on the dialog once its modal loop has started.
    static void whenShown(const std::function<void(QFileDialog&)>& answer)
    {
        QTimer::singleShot(0, [answer] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            answer(*dialog);
        });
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

    void cancelGivesNoName()
    {
        QtPrompter prompter;
        whenShown([](QFileDialog& dialog) { dialog.reject(); });
        QVERIFY(!prompter.openFileName(nullptr, QStringLiteral("*.M3D")).has_value());
    }
};

QTEST_MAIN(QtPrompterTest)
#include "qt_prompter_test.moc"
