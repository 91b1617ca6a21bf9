// Shows the IDE's tools in a stand-in frame for looking at them on a real
// display: toolbar in the placement asked for, an MDI area with one editor and
// its palette, and the status line with a generation's text. With a PNG name
// it saves the screen there after a moment and quits.
//   ide_tools_preview h|l|r [screen.png]
#include "ide/tools/status_line.h"
#include "ide/tools/tool_palette.h"
#include "ide/tools/toolbar_widget.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

using namespace orvex::ide;

namespace {

// Stand-in pictures: a coloured square with a letter.
QImage letterPicture(int size, QColor colour, QChar letter)
{
    QImage picture(size, size, QImage::Format_RGB32);
    picture.fill(QColor(192, 192, 192));
    QPainter painter(&picture);
    painter.fillRect(2, 2, size - 4, size - 4, colour);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(size * 2 / 3);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString(letter));
    return picture;
}

ToolbarOrientation orientationOf(const QString& code)
{
    if (code == "l") return ToolbarOrientation::LeftVertical;
    if (code == "r") return ToolbarOrientation::RightVertical;
    return ToolbarOrientation::Horizontal;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();

    QWidget frame;
    frame.setWindowTitle("Ormi - M3D Translator");
    frame.setGeometry(20, 20, 640, 400);
    const ToolbarPictures pictures = {
        {501, letterPicture(20, Qt::darkBlue, '?')}, {502, letterPicture(20, Qt::darkGreen, 'O')},
        {503, letterPicture(20, Qt::darkRed, 'S')},  {504, letterPicture(20, Qt::darkMagenta, 'X')},
        {505, letterPicture(20, Qt::darkCyan, 'C')}, {506, letterPicture(20, Qt::darkYellow, 'P')},
        {510, letterPicture(20, Qt::black, 'A')},
    };
    auto* toolbar = new ToolbarWidget(&frame, std::string(kIdeToolbarName), orientationOf(args.value(1)), pictures);
    auto* mdi = new QMdiArea(&frame);
    auto* status = new StatusLine(&frame);
    // As at start-up: Save, Cut, Copy, Paste and Animate wait for an editor.
    for (int command : {24333, 24320, 24321, 24322, 201}) toolbar->enableTool(command, false);
    toolbar->enableTool(24320, true);

    auto* editor = new QPlainTextEdit("E1 lcube\nrY 10 P\n");
    QMdiSubWindow* sub = mdi->addSubWindow(editor);
    sub->setWindowTitle("SPIN.M3D");
    sub->setGeometry(10, 10, 380, 220);
    auto* palette =
        new ToolPalette(editor, {letterPicture(32, Qt::darkGreen, 'p'), letterPicture(32, Qt::darkBlue, 's'),
                                 letterPicture(32, Qt::darkRed, 'r'), letterPicture(32, Qt::black, 'm')});
    palette->button(603)->setProperty("checked", true);

    const auto layout = [&] {
        const ToolRect free = toolbar->layout(LayoutMode::Place, toToolRect(frame.rect()));
        mdi->setGeometry(toQRect(mdiClientRect(free)));
        if (const auto place = statusLineGeometry(frame.size())) status->setGeometry(*place);
    };
    layout();
    frame.show();
    palette->editorActivated();
    QTimer::singleShot(300, [&] { status->showText("Generation (Dos) Completed For OrProg.pas"); });
    if (args.size() > 2) {
        QTimer::singleShot(800, [&] {
            frame.screen()->grabWindow(0).save(args.value(2));
            app.quit();
        });
    }
    return app.exec();
}
